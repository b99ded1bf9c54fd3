// SPDX-License-Identifier: GPL-3.0-or-later
// The Voices window with the real engine: opened from the player's menu,
// listing the loaded game's voices, muting them, listed again after a load.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <vector>

#include "e2e_fixture.h"
#include "player/player_window.h"
#include "voices/voices_window.h"

namespace {

class EndToEndVoices : public EndToEnd {
protected:
    std::vector<QCheckBox*> Boxes() const {
        std::vector<QCheckBox*> boxes;
        while (auto* box = windows_.voices->findChild<QCheckBox*>(
                   QString("voice_%1").arg(static_cast<int>(boxes.size())))) {
            boxes.push_back(box);
        }
        return boxes;
    }
    QStringList Names() const {
        QStringList names;
        for (const QCheckBox* box : Boxes()) names << box->text();
        return names;
    }
    // A second of the default song, rendered off the device.
    bool RenderedSilent() {
        std::vector<int16_t> frames(2 * 44100);
        const int32_t song = State().CurrentSong;
        if (program_->engine->Render(song, 0, frames.data(), 44100) != 44100) return false;
        return std::all_of(frames.begin(), frames.end(), [](int16_t s) { return s == 0; });
    }
};

TEST_F(EndToEndVoices, MenuOpensTheVoicesAndUncheckingMutesThemUntilTheNextLoad) {
    ASSERT_TRUE(program_->engine->HasVoices());
    LoadGame("alphsqd");
    ASSERT_TRUE(WaitForGameReady());

    auto* menu = Player().findChild<QMenu*>("player_menu_");
    auto* item = Player().findChild<QAction*>("voices_action_");
    ASSERT_NE(item, nullptr);
    emit menu->aboutToShow();
    ASSERT_TRUE(item->isVisible());
    item->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows_.voices));
    EXPECT_EQ(Names(),
              (QStringList{"Square 1", "Square 2", "Square 3", "Square 4", "Noise 1", "Noise 2"}));
    EXPECT_FALSE(RenderedSilent());
    for (QCheckBox* box : Boxes()) QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(RenderedSilent());

    LoadGame("kngtrd");
    ASSERT_TRUE(WaitForGameReady());
    ASSERT_TRUE(WaitFor([&] { return Names().size() == 7; }));
    EXPECT_EQ(Names().front(), "FM 1");
    for (const QCheckBox* box : Boxes()) EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(RenderedSilent());
}

}  // namespace
