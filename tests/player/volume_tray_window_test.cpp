// SPDX-License-Identifier: GPL-3.0-or-later
// The player window's volume control, Mute button and tray, on a fake mixer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <mutex>

#include "app/application.h"
#include "catalogue/rom_browser_window.h"
#include "fake_engine.h"
#include "fake_mixer.h"
#include "find_widget.h"
#include "lists/track_list_window.h"
#include "platform/message_boxes.h"
#include "player/player_tray.h"
#include "player/player_window.h"
#include "player/volume_knob.h"
#include "player/volume_mapping.h"
#include "player/volume_panel.h"

namespace {

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A wheel turn over `widget` as the window system delivers it: spontaneous,
// so that Qt passes it on to the parents when the widget ignores it.
void Wheel(QWidget* widget, int angle) {
    const QPoint pos(5, 5);
    QWheelEvent event(pos, widget->mapToGlobal(pos), {}, QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);  // sendEvent would make it non-spontaneous
}

class PlayerVolume : public ::testing::Test {
protected:
    // `mixer` is what the player finds at start-up; null for no mixer at all.
    void Start(std::unique_ptr<FakeMixer> mixer) {
        mixer_ = mixer.get();
        auto* handed = mixer.release();
        SetSystemMixerFactoryForTesting([handed]() -> std::unique_ptr<SystemMixer> {
            if (!handed) return std::make_unique<NullMixer>();
            return std::unique_ptr<SystemMixer>(handed);
        });
        windows_ = CreateWindows(*program_);
        MessageBoxes::TakeRecorded();  // this folder has no engine library
        engine_ = new FakeEngine;
        program_->engine.reset(engine_);
        player()->show();
    }
    void TearDown() override {
        delete windows_.player;
        SetSystemMixerFactoryForTesting({});
        ::PlayerTray::SetAvailableForTesting(std::nullopt);
        MessageBoxes::TakeRecorded();
    }
    PlayerWindow* player() { return windows_.player; }
    VolumeKnob* knob() { return Find<VolumeKnob>(*player(), "volume_knob_"); }
    FakeMixer::Written LastWrite() {
        EXPECT_FALSE(mixer_->writes.empty());
        return mixer_->writes.empty() ? FakeMixer::Written{} : mixer_->writes.back();
    }

    std::unique_ptr<Program> program_ = std::make_unique<Program>();
    Windows windows_;
    FakeMixer* mixer_ = nullptr;
    FakeEngine* engine_ = nullptr;
};

TEST_F(PlayerVolume, KnobAndMuteFollowTheWaveLineAlsoWhenAnotherProgramChangesIt) {
    Start(std::make_unique<FakeMixer>());
    EXPECT_EQ(1, Find<VolumePanel>(*player(), "volume_panel_")->MixerLine());
    EXPECT_EQ(30000, Find<VolumePanel>(*player(), "volume_panel_")->Volume());
    EXPECT_EQ(22, knob()->KnobLeft());  // 50 * 30000 / 65535
    EXPECT_FALSE(Find<QToolButton>(*player(), "mute_button_")->isChecked());

    mixer_->ChangeFromOutside(1, 65535, true);
    EXPECT_EQ(50, knob()->KnobLeft());
    EXPECT_EQ(QRect(50, 0, 10, 20), knob()->KnobRect());
    EXPECT_TRUE(Find<QToolButton>(*player(), "mute_button_")->isChecked());
    EXPECT_EQ(QString("Volume: 100%"), knob()->toolTip());

    mixer_->ChangeFromOutside(1, 0, false);
    EXPECT_EQ(0, knob()->KnobLeft());
    EXPECT_FALSE(Find<QToolButton>(*player(), "mute_button_")->isChecked());
    EXPECT_EQ(QString("Volume: 0%"), knob()->toolTip());
    EXPECT_TRUE(mixer_->writes.empty());  // reading never writes back
}

TEST_F(PlayerVolume, DraggingTheKnobKeepsTheGrabPointAndTheMute) {
    Start(std::make_unique<FakeMixer>());
    QTest::mouseClick(Find<QToolButton>(*player(), "mute_button_"), Qt::LeftButton);
    EXPECT_EQ(1, LastWrite().line);
    EXPECT_TRUE(LastWrite().mute);
    EXPECT_EQ(30000, LastWrite().left);
    Settle();

    // Taken 3 pixels into the knob (at 22) and dragged 15 to the right.
    SendMouse(knob(), QEvent::MouseButtonPress, {25, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(22, knob()->KnobLeft());
    SendMouse(knob(), QEvent::MouseMove, {40, 10}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(37, knob()->KnobLeft());
    const int32_t volume = VolumeForKnobLeft(37, 50);
    EXPECT_EQ(volume, LastWrite().left);
    EXPECT_EQ(volume, LastWrite().right);
    EXPECT_TRUE(LastWrite().mute);
    SendMouse(knob(), QEvent::MouseButtonRelease, {40, 10}, Qt::LeftButton, Qt::NoButton);
    Settle();  // the mixer reports the change back: the knob stays, still muted
    EXPECT_EQ(37, knob()->KnobLeft());
    EXPECT_TRUE(Find<QToolButton>(*player(), "mute_button_")->isChecked());
    EXPECT_EQ(QString("Volume: 74%"), knob()->toolTip());

    // A click on the ramp left of the knob puts the knob's middle under the mouse.
    SendMouse(knob(), QEvent::MouseButtonPress, {12, 10}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(7, knob()->KnobLeft());
    // Moving without the left button held does nothing.
    SendMouse(knob(), QEvent::MouseMove, {30, 10}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(7, knob()->KnobLeft());
    EXPECT_TRUE(LastWrite().mute);
}

TEST_F(PlayerVolume, WheelAndArrowKeysStepBy2048WithinTheRange) {
    Start(std::make_unique<FakeMixer>());
    mixer_->ChangeFromOutside(1, 64000, false);

    // Over a label of the window, not over the control itself.
    Wheel(Find<QLabel>(*player(), "game_title_label_"), 120);
    EXPECT_EQ(65535, LastWrite().left);
    Settle();
    Wheel(Find<QLabel>(*player(), "game_title_label_"), 120);
    EXPECT_EQ(65535, LastWrite().left);
    Settle();
    EXPECT_EQ(50, knob()->KnobLeft());

    // Half notches add up; a fine wheel steps once per whole notch.
    const size_t writes = mixer_->writes.size();
    Wheel(player(), -60);
    EXPECT_EQ(writes, mixer_->writes.size());
    Wheel(player(), -60);
    EXPECT_EQ(65535 - 2048, LastWrite().left);
    Settle();

    QTest::keyClick(player(), Qt::Key_Down);
    EXPECT_EQ(65535 - 2 * 2048, LastWrite().left);
    mixer_->ChangeFromOutside(1, 1000, false);
    QTest::keyClick(player(), Qt::Key_Down);
    EXPECT_EQ(0, LastWrite().left);
}

TEST_F(PlayerVolume, WithoutAMixerTheControlsActOnTheProgramsOwnOutput) {
    Start(nullptr);
    EXPECT_EQ(50, knob()->KnobLeft());  // full until changed
    EXPECT_TRUE(knob()->toolTip().startsWith("Volume: 100% ")) << knob()->toolTip().toStdString();
    EXPECT_TRUE(knob()->toolTip().contains("no system mixer"));
    EXPECT_TRUE(
        Find<QToolButton>(*player(), "mute_button_")->toolTip().contains("no system mixer"));

    SendMouse(knob(), QEvent::MouseButtonPress, {30, 10}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(knob(), QEvent::MouseButtonRelease, {30, 10}, Qt::LeftButton, Qt::NoButton);
    QTest::mouseClick(Find<QToolButton>(*player(), "mute_button_"), Qt::LeftButton);
    QTest::mouseClick(Find<QToolButton>(*player(), "mute_button_"), Qt::LeftButton);
    Settle();
    const int32_t half = VolumeForKnobLeft(25, 50);
    EXPECT_EQ((std::vector<int32_t>{half, 0, half}),
              engine_->OptionValues(ARCSND_OPT_MASTER_VOLUME));
    EXPECT_EQ(25, knob()->KnobLeft());
    EXPECT_FALSE(Find<QToolButton>(*player(), "mute_button_")->isChecked());
}

TEST(VolumeControl, EachControlWithoutAMixerControlFallsBackToTheProgram) {
    std::vector<int32_t> levels;
    auto sink = [&levels](int32_t level) { levels.push_back(level); };

    {  // A full line: nothing goes to the program.
        auto mixer = std::make_unique<FakeMixer>();
        FakeMixer* fake = mixer.get();
        VolumeControl control(std::move(mixer), sink);
        control.Write(40000, true);
        EXPECT_EQ(1u, fake->writes.size());
        EXPECT_TRUE(levels.empty());
        EXPECT_EQ(40000, control.Read().volume);
        EXPECT_TRUE(control.Read().mute);
    }
    {  // A wave line without a switch: Mute silences this program only.
        auto mixer = std::make_unique<FakeMixer>();
        mixer->lines[1].mute.reset();
        FakeMixer* fake = mixer.get();
        VolumeControl control(std::move(mixer), sink);
        EXPECT_FALSE(control.VolumeIsProgramOnly());
        EXPECT_TRUE(control.MuteIsProgramOnly());
        control.Write(40000, true);
        EXPECT_EQ(40000, fake->lines[1].left);
        EXPECT_TRUE(control.Read().mute);
        control.Write(41000, false);
        EXPECT_FALSE(control.Read().mute);
        EXPECT_EQ((std::vector<int32_t>{0, 65535}), levels);
    }
    levels.clear();
    {  // No mixer: the program's level is the volume, 0 while muted.
        VolumeControl control(std::make_unique<NullMixer>(), sink);
        QSignalSpy changed(&control, &VolumeControl::changed);
        control.Write(32768, false);
        control.Write(32768, true);
        control.Write(70000, false);
        EXPECT_EQ((std::vector<int32_t>{32768, 0, 65535}), levels);
        EXPECT_EQ(0, changed.count());  // reported once the event loop turns, as a mixer does
        Settle();
        EXPECT_EQ(3, changed.count());
        EXPECT_EQ(65535, control.Read().volume);
    }
}

TEST_F(PlayerVolume, TheKnobIsDrawnOnItsRamp) {
    Start(std::make_unique<FakeMixer>());
    mixer_->ChangeFromOutside(1, 32768, false);
    const QImage image = knob()->grab().toImage();
    ASSERT_EQ(QSize(60, 20), image.size());
    const QRgb light = knob()->palette().color(QPalette::Light).rgb();
    const QRgb shadow = knob()->palette().color(QPalette::Shadow).rgb();
    // The lit bottom edge runs under the ramp left of the knob, and up the right side.
    EXPECT_EQ(light, image.pixel(10, 17));
    EXPECT_EQ(light, image.pixel(59, 10));
    // The knob at its place, 25 to 34: lit on the left, shadowed on the right.
    EXPECT_EQ(light, image.pixel(25, 10));
    EXPECT_EQ(shadow, image.pixel(34, 10));
    EXPECT_NE(light, image.pixel(24, 10));
    EXPECT_NE(shadow, image.pixel(35, 10));
}

TEST_F(PlayerVolume, TheFocusFrameShowsOnlyAfterTabbingToTheKnob) {
    Start(std::make_unique<FakeMixer>());
    const QRgb frame = knob()->palette().color(QPalette::Highlight).rgb();
    const auto framed = [this, frame] {
        const QImage image = knob()->grab().toImage();
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, 0) == frame) return true;
        return false;
    };
    // Activating the window hands the knob, its one focusable control, the focus.
    player()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(player()));
    ASSERT_TRUE(knob()->hasFocus());
    EXPECT_FALSE(framed());
    knob()->clearFocus();
    knob()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(framed());
}

class PlayerTray : public PlayerVolume {
protected:
    void SetUp() override { Start(std::make_unique<FakeMixer>()); }
    ::PlayerTray* Tray() { return Find<::PlayerTray>(*player(), "tray_"); }
    QSystemTrayIcon* TrayIcon() { return player()->findChild<QSystemTrayIcon*>("TrayIcon"); }
    bool IconShown() { return TrayIcon() && TrayIcon()->isVisible(); }
    void Minimise() {
        player()->showMinimized();
        Settle();
    }
};

TEST_F(PlayerTray, MinimisingWithoutATrayOrWithTheSettingOffStaysANormalMinimise) {
    struct Case {
        const char* name;
        bool tray;
        bool setting;
    };
    const Case cases[] = {{"no tray on this desktop", false, true}, {"setting off", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::PlayerTray::SetAvailableForTesting(c.tray);
        program_->settings.MINIMIZE_TO_SYSTRAY = c.setting;
        Minimise();
        EXPECT_TRUE(player()->isVisible());
        EXPECT_TRUE(player()->isMinimized());
        EXPECT_FALSE(Tray()->InTray());
        EXPECT_FALSE(player()->DisplayIsSuspended());
        EXPECT_FALSE(IconShown());
        player()->showNormal();
        Settle();
    }
}

TEST_F(PlayerTray, MinimisingGoesToTheTrayAndRestoringComesBack) {
    ::PlayerTray::SetAvailableForTesting(true);
    ASSERT_TRUE(windows_.track_list->isVisible());  // LIST is on by default
    player()->ShowSongName(-1);                     // the song name refreshed before any load
    Minimise();
    EXPECT_FALSE(player()->isVisible());
    EXPECT_FALSE(windows_.track_list->isVisible());
    EXPECT_TRUE(Tray()->InTray());
    EXPECT_TRUE(player()->DisplayIsSuspended());
    ASSERT_TRUE(IconShown());
    EXPECT_EQ(QString("Game is not loaded"), TrayIcon()->toolTip());

    const QString long_tip = "gradius: #12 " + QString(87, 'x');
    Tray()->ShowTip(long_tip);
    EXPECT_EQ(long_tip.left(60) + "...", TrayIcon()->toolTip());
    EXPECT_EQ(QString("Game is not loaded"), Tray()->Tip());

    // A double click while the ROM browser is open only beeps.
    windows_.rom_browser->show();
    emit TrayIcon()->activated(QSystemTrayIcon::DoubleClick);
    Settle();
    EXPECT_TRUE(Tray()->InTray());
    EXPECT_FALSE(player()->isVisible());
    windows_.rom_browser->hide();

    emit TrayIcon()->activated(QSystemTrayIcon::DoubleClick);
    Settle();
    EXPECT_TRUE(player()->isVisible());
    EXPECT_FALSE(player()->isMinimized());
    EXPECT_FALSE(Tray()->InTray());
    EXPECT_FALSE(player()->DisplayIsSuspended());
    EXPECT_FALSE(IconShown());
    EXPECT_TRUE(windows_.track_list->isVisible());
    EXPECT_TRUE(program_->settings.LIST);
}

TEST_F(PlayerTray, TurningTheSettingOffInTheTrayBringsTheTaskbarButtonBack) {
    ::PlayerTray::SetAvailableForTesting(true);
    Minimise();
    ASSERT_TRUE(Tray()->InTray());
    player()->TrayOptionChanged();  // accepted with the setting still on: nothing
    EXPECT_TRUE(IconShown());

    program_->settings.MINIMIZE_TO_SYSTRAY = false;
    player()->TrayOptionChanged();
    Settle();
    EXPECT_FALSE(IconShown());
    EXPECT_TRUE(player()->isVisible());
    EXPECT_TRUE(player()->isMinimized());

    player()->showNormal();
    Settle();
    EXPECT_FALSE(Tray()->InTray());
    EXPECT_FALSE(player()->DisplayIsSuspended());
}

}  // namespace
