// SPDX-License-Identifier: GPL-3.0-or-later
#include "voices/voices_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <string>
#include <vector>

#include "fake_engine.h"
#include "model/program.h"

namespace {

using S = std::vector<std::string>;

class VoicesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = std::make_unique<FakeEngine>();
        engine_ = engine.get();
        engine_->voice_names = {"FM 1", "FM 2", "PCM"};
        program_.engine = std::move(engine);
        window_ = std::make_unique<VoicesWindow>(program_);
        engine_->TakeCalls();
    }

    std::vector<QCheckBox*> Boxes() const {
        std::vector<QCheckBox*> boxes;
        for (int voice = 0;; ++voice) {
            auto* box = window_->findChild<QCheckBox*>(QString("voice_%1").arg(voice));
            if (!box) return boxes;
            boxes.push_back(box);
        }
    }
    S Names() const {
        S names;
        for (const QCheckBox* box : Boxes()) names.push_back(box->text().toStdString());
        return names;
    }
    S Mutes() {
        S mutes;
        for (const std::string& call : engine_->TakeCalls())
            if (call.rfind("mute ", 0) == 0) mutes.push_back(call);
        return mutes;
    }

    Program program_;
    FakeEngine* engine_ = nullptr;
    std::unique_ptr<VoicesWindow> window_;
};

TEST_F(VoicesWindowTest, ListsEveryVoiceSoundingAndMutesAtEachClick) {
    EXPECT_EQ(window_->windowTitle(), "Voices");
    EXPECT_EQ(Names(), (S{"FM 1", "FM 2", "PCM"}));
    for (const QCheckBox* box : Boxes()) EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(Mutes().empty()) << "listing mutes nothing";

    // By the keyboard, as a screen reader's user toggles it.
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QTest::keyClick(Boxes()[1], Qt::Key_Space);
    EXPECT_EQ(Mutes(), S{"mute 1 1"});
    QTest::keyClick(Boxes()[1], Qt::Key_Space);
    Boxes()[2]->setChecked(false);
    EXPECT_EQ(Mutes(), (S{"mute 1 0", "mute 2 1"}));
}

TEST_F(VoicesWindowTest, ScreenReaderHearsEachVoiceByNameAndState) {
    QCheckBox* box = Boxes()[2];
    box->setChecked(false);
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(readable, nullptr);
    EXPECT_EQ(readable->text(QAccessible::Name), "PCM");
    EXPECT_TRUE(readable->state().checkable);
    EXPECT_FALSE(readable->state().checked);
    box->setChecked(true);
    EXPECT_TRUE(readable->state().checked);
}

// A new game: its voices, all sounding again, the old boxes gone.
TEST_F(VoicesWindowTest, RefreshShowsTheNewGamesVoicesAllChecked) {
    Boxes()[0]->setChecked(false);
    engine_->voice_names = {"Square 1", "Square 2", "Triangle", "Noise"};
    window_->Refresh();
    EXPECT_EQ(Names(), (S{"Square 1", "Square 2", "Triangle", "Noise"}));
    for (const QCheckBox* box : Boxes()) EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(Mutes(), S{"mute 0 1"}) << "only the click before the refresh";

    window_->show();
    engine_->voice_names.clear();  // an engine (or a game) without voices
    window_->Refresh();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(window_->findChild<QLabel*>("voices_empty_label")->isVisible());
}

}  // namespace
