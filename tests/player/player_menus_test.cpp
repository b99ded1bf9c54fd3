// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include "catalogue/rom_browser_window.h"
#include "find_widget.h"
#include "player/player_tray.h"
#include "player/readout_widget.h"
#include "player/switch_icon.h"
#include "player/theme_applier.h"
#include "player_fixture.h"
#include "settings/options_dialog.h"

namespace {

using S = std::vector<std::string>;

// "name caption" per item, "-" per separator.
S MenuItems(const QMenu* menu) {
    S items;
    for (const QAction* item : menu->actions())
        items.push_back(item->isSeparator()
                            ? "-"
                            : item->objectName().toStdString() + " " + item->text().toStdString());
    return items;
}

TEST_F(PlayerTest, MenusHoldTheirItemsInOrder) {
    EXPECT_EQ((S{"theme_menu_ &Theme", "options_action_ &Options...",
                 "export_action_ &Export songs...", "voices_action_ &Voices...", "-",
                 "hexadecimal_action_ &Hex Number", "-", "normalize_action_ &Normalize Output",
                 "list_mode_action_ &List Mode", "auto_move_action_ Auto &Move On"}),
              MenuItems(player_->findChild<QMenu*>("player_menu_")));
    EXPECT_EQ((S{"tray_previous_action_ P&revious", "tray_play_action_ P&lay",
                 "tray_pause_action_ P&ause", "tray_stop_action_ &Stop", "tray_next_action_ &Next",
                 "-", "tray_load_action_ &Load", "tray_options_action_ &Options...", "-",
                 "tray_exit_action_ E&xit"}),
              MenuItems(player_->findChild<QMenu*>("tray_menu_")));
    EXPECT_NE(nullptr, player_->findChild<QMenu*>("theme_menu_"));
}

// Export is offered only for a loaded game on an engine that renders.
TEST_F(PlayerTest, ExportItemShowsOnlyWhenTheEngineRenders) {
    auto* menu = player_->findChild<QMenu*>("player_menu_");
    auto* item = menu->findChild<QAction*>("export_action_");
    ASSERT_NE(nullptr, item);
    QSignalSpy requested(player_.get(), &PlayerWindow::exportRequested);
    state().GameLoaded = true;
    emit menu->aboutToShow();
    EXPECT_FALSE(item->isVisible());

    engine_->on_render = [](int32_t, int32_t, int16_t*, int32_t) { return 0; };
    emit menu->aboutToShow();
    EXPECT_TRUE(item->isVisible());
    state().GameLoaded = false;
    emit menu->aboutToShow();
    EXPECT_FALSE(item->isVisible());

    item->trigger();
    EXPECT_EQ(1, requested.size());
}

// "Voices..." is offered only by an engine that has voices, and asks for the
// Voices window through a signal.
TEST_F(PlayerTest, VoicesItemShowsWithAnEngineThatHasVoices) {
    QMenu* menu = player_->findChild<QMenu*>("player_menu_");
    emit menu->aboutToShow();
    EXPECT_FALSE(menu->findChild<QAction*>("voices_action_")->isVisible());
    engine_->voice_names = {"FM 1"};
    emit menu->aboutToShow();
    EXPECT_TRUE(menu->findChild<QAction*>("voices_action_")->isVisible());
    int requests = 0;
    QObject::connect(player_.get(), &PlayerWindow::voicesRequested, [&] { ++requests; });
    menu->findChild<QAction*>("voices_action_")->trigger();
    EXPECT_EQ(requests, 1);
}

// One colour per icon cell, so that a picture shows which cell it came from.
QImage ColouredIconStrip() {
    QImage strip(132, 28, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int cell = 0; cell < 6; ++cell)
        painter.fillRect(cell * 22, 0, 22, 28, QColor(40 * cell + 10, 0, 0));
    return strip;
}

int ShownCell(const SwitchIcon* icon) {
    return (icon->Picture().toImage().pixelColor(11, 14).red() - 10) / 40;
}

TEST_F(PlayerTest, SwitchClicksFlipTheSettingsMenuChecksAndIcons) {
    emit Find<ThemeApplier>(*player_, "theme_applier_")->switchIconsChanged(ColouredIconStrip());
    settings().NORMALIZE = true;
    player_->SetNormalize(true);
    player_->SetAutoMove(true);
    engine_->TakeCalls();

    QTest::mouseClick(Find<SwitchIcon>(*player_, "normalize_switch_"), Qt::LeftButton);
    EXPECT_FALSE(state().Normalizing);
    EXPECT_FALSE(settings().NORMALIZE);
    EXPECT_FALSE(Find<QAction>(*player_, "normalize_action_")->isChecked());
    EXPECT_EQ(1, ShownCell(Find<SwitchIcon>(*player_, "normalize_switch_")));
    EXPECT_EQ(S{"option 3 0"}, TakeCalls());
    EXPECT_EQ(QString("Fixed Volume: --- %"), list_view_.gain_text);
    Find<QAction>(*player_, "normalize_action_")->trigger();
    EXPECT_TRUE(state().Normalizing);
    EXPECT_TRUE(Find<QAction>(*player_, "normalize_action_")->isChecked());
    EXPECT_EQ(0, ShownCell(Find<SwitchIcon>(*player_, "normalize_switch_")));
    EXPECT_EQ(QString("Normaliation Gain: --- %"), list_view_.gain_text);

    QTest::mouseClick(Find<SwitchIcon>(*player_, "auto_move_switch_"), Qt::LeftButton);
    EXPECT_FALSE(settings().AUTO_MOVE_ON);
    EXPECT_FALSE(Find<QAction>(*player_, "auto_move_action_")->isChecked());
    EXPECT_EQ(5, ShownCell(Find<SwitchIcon>(*player_, "auto_move_switch_")));
    Find<QAction>(*player_, "auto_move_action_")->trigger();
    EXPECT_TRUE(settings().AUTO_MOVE_ON);
    EXPECT_EQ(4, ShownCell(Find<SwitchIcon>(*player_, "auto_move_switch_")));

    const bool hex = settings().HEXADECIMAL;
    QTest::mouseClick(Find<ReadoutWidget>(*player_, "song_readout_"), Qt::LeftButton);
    EXPECT_EQ(!hex, settings().HEXADECIMAL);
    EXPECT_EQ(!hex, Find<QAction>(*player_, "hexadecimal_action_")->isChecked());
    Find<QAction>(*player_, "hexadecimal_action_")->trigger();
    EXPECT_EQ(hex, settings().HEXADECIMAL);
    EXPECT_EQ(hex, Find<QAction>(*player_, "hexadecimal_action_")->isChecked());
}

TEST_F(PlayerTest, ListModeSwitchesOnlyWithALoadedList) {
    emit Find<ThemeApplier>(*player_, "theme_applier_")->switchIconsChanged(ColouredIconStrip());
    settings().ALWAYS_LIST_MODE = true;
    player_->SetListMode(false);
    EXPECT_FALSE(Find<QAction>(*player_, "list_mode_action_")->isEnabled());
    EXPECT_TRUE(Find<QAction>(*player_, "list_mode_action_")
                    ->isChecked());  // shows the setting while no list is loaded

    QTest::mouseClick(Find<SwitchIcon>(*player_, "list_mode_switch_"), Qt::LeftButton);
    QTest::keyClick(player_.get(), Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_FALSE(state().ListMode);
    EXPECT_TRUE(settings().ALWAYS_LIST_MODE);
    EXPECT_EQ(3, ShownCell(Find<SwitchIcon>(*player_, "list_mode_switch_")));

    state().ListLoaded = true;
    QTest::mouseClick(Find<SwitchIcon>(*player_, "list_mode_switch_"), Qt::LeftButton);
    EXPECT_TRUE(state().ListMode);
    EXPECT_TRUE(Find<QAction>(*player_, "list_mode_action_")->isEnabled());
    EXPECT_TRUE(Find<QAction>(*player_, "list_mode_action_")->isChecked());
    EXPECT_EQ(2, ShownCell(Find<SwitchIcon>(*player_, "list_mode_switch_")));
    QTest::keyClick(player_.get(), Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_FALSE(state().ListMode);
    EXPECT_FALSE(settings().ALWAYS_LIST_MODE);
    EXPECT_FALSE(Find<QAction>(*player_, "list_mode_action_")->isChecked());
}

TEST_F(PlayerTest, TrayMenuEnablesTransportWithAGameAndLoadOrOptionsByTheOpenWindows) {
    auto* browser = new RomBrowserWindow(*program_, player_.get());
    auto* options = new OptionsDialog(*program_, player_.get());
    QObject::connect(player_.get(), &PlayerWindow::optionsRequested, options,
                     [options](bool) { options->show(); });

    emit Find<QMenu>(*player_, "tray_menu_")->aboutToShow();
    for (QAction* item : {Find<QAction>(*player_, "tray_previous_action_"),
                          Find<QAction>(*player_, "tray_play_action_"),
                          Find<QAction>(*player_, "tray_pause_action_"),
                          Find<QAction>(*player_, "tray_stop_action_"),
                          Find<QAction>(*player_, "tray_next_action_")})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(Find<QAction>(*player_, "tray_load_action_")->isEnabled());
    EXPECT_TRUE(Find<QAction>(*player_, "tray_options_action_")->isEnabled());

    SetPlaying(3);
    Find<QAction>(*player_, "tray_options_action_")->trigger();  // shown without blocking
    emit Find<QMenu>(*player_, "tray_menu_")->aboutToShow();
    for (QAction* item : {Find<QAction>(*player_, "tray_previous_action_"),
                          Find<QAction>(*player_, "tray_play_action_"),
                          Find<QAction>(*player_, "tray_pause_action_"),
                          Find<QAction>(*player_, "tray_stop_action_"),
                          Find<QAction>(*player_, "tray_next_action_")})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_FALSE(Find<QAction>(*player_, "tray_load_action_")->isEnabled());
    EXPECT_TRUE(Find<QAction>(*player_, "tray_options_action_")->isEnabled());
    options->hide();

    browser->show();
    emit Find<QMenu>(*player_, "tray_menu_")->aboutToShow();
    EXPECT_TRUE(Find<QAction>(*player_, "tray_load_action_")->isEnabled());
    EXPECT_FALSE(Find<QAction>(*player_, "tray_options_action_")->isEnabled());
    browser->hide();

    Find<QAction>(*player_, "tray_next_action_")->trigger();
    EXPECT_EQ(4, state().CurrentSong);
}

TEST_F(PlayerTest, TrayExitKeepsTheIconWhileTheCloseIsRefused) {
    PlayerTray::SetAvailableForTesting(true);
    Find<PlayerTray>(*player_, "tray_")->ShowIcon();
    auto* icon = player_->findChild<QSystemTrayIcon*>("TrayIcon");
    ASSERT_NE(nullptr, icon);
    ASSERT_TRUE(icon->isVisible());

    state().Loading = true;
    Find<QAction>(*player_, "tray_exit_action_")->trigger();
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(TakeCalls().empty());  // the engine was not shut down

    state().Loading = false;
    Find<QAction>(*player_, "tray_exit_action_")->trigger();
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(S{"shutdown"}, TakeCalls());
    PlayerTray::SetAvailableForTesting(std::nullopt);
}

}  // namespace
