// Volume, mute and the tray.
#include <QApplication>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include "catalogue/rom_browser_window.h"
#include "lists/track_list_window.h"
#include "player/player_window.h"
#include "player/tray_tip.h"
#include "player/volume_mapping.h"
#include "resources/program_icon.h"
#include "settings/options_dialog.h"

namespace {

constexpr int kWheelNotch = 120;  // angle delta of one wheel notch

std::optional<bool>& TrayAvailableOverride() {
    static std::optional<bool> available;
    return available;
}

}  // namespace

void TForm1::FindMixerLine() {
    // The knob picture belongs to pbVolume. The mixer's line is chosen when
    // the volume control opens the mixer; without a mixer (or without a
    // volume or mute control on the line) the control acts on this program's
    // output through the engine.
    AudioMixer1 = std::make_unique<VolumeControl>(OpenSystemMixer(), [this](int32_t level) {
        program_.engine->SetOption(ARCSND_OPT_MASTER_VOLUME, level);
    });
    MixerLine = AudioMixer1->Line();
    pbVolume->SetProgramOnly(AudioMixer1->VolumeIsProgramOnly());
    btnMute->setToolTip(AudioMixer1->MuteIsProgramOnly() ? "Mute (Wicket only: no system mixer)"
                                                         : "Mute");
    connect(AudioMixer1.get(), &VolumeControl::changed, this, &TForm1::AudioMixer1ControlChange);
    connect(pbVolume, &VolumeKnob::knobMoved, this, [this](int32_t, int32_t volume) {
        MixerVolume = volume;
        SetVolume();
    });
    // toggled, so that a screen reader's toggle mutes as a click does; the
    // mixer's own reports set MixerMute first and change nothing here.
    connect(btnMute, &QToolButton::toggled, this, [this](bool on) {
        if (on != MixerMute) btnMuteClick();
    });
}

void TForm1::ReadMixerVolume() {
    if (!AudioMixer1) return;
    const VolumeControl::Reading reading = AudioMixer1->Read();
    MixerVolume = reading.volume;
    MixerMute = reading.mute;
    btnMute->setChecked(MixerMute);
    pbVolume->PlaceForVolume(MixerVolume);
}

void TForm1::AudioMixer1ControlChange() { ReadMixerVolume(); }

// The knob moves when the mixer reports the change.
void TForm1::SetVolume() {
    if (AudioMixer1) AudioMixer1->Write(MixerVolume, MixerMute);
    DrawVolume();
}

void TForm1::DrawVolume() { pbVolume->DrawVolume(); }

void TForm1::StepVolume(int32_t delta) {
    MixerVolume = SteppedVolume(MixerVolume, delta);
    SetVolume();
}

void TForm1::btnMuteClick() {
    MixerMute = btnMute->isChecked();
    SetVolume();
}

void TForm1::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels and touchpads add up to whole notches.
    wheel_angle_ += event->angleDelta().y();
    while (wheel_angle_ >= kWheelNotch) {
        wheel_angle_ -= kWheelNotch;
        StepVolume(kVolumeStep);
    }
    while (wheel_angle_ <= -kWheelNotch) {
        wheel_angle_ += kWheelNotch;
        StepVolume(-kVolumeStep);
    }
    event->accept();
}

void TForm1::SetTrayAvailableForTesting(std::optional<bool> available) {
    TrayAvailableOverride() = available;
}

bool TForm1::TrayAvailable() const {
    if (TrayAvailableOverride()) return *TrayAvailableOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TForm1::TrayAdd() {
    TrayTip = TrayTipForAdd(TrayTip);
    if (!tray_icon_) {
        tray_icon_ = new QSystemTrayIcon(this);
        tray_icon_->setObjectName("TrayIcon");
        // The desktop opens the menu on a right click (PopupMenu2Popup runs
        // before it shows); a tray that speaks D-Bus has no other way to.
        tray_icon_->setContextMenu(PopupMenu2);
        connect(tray_icon_, &QSystemTrayIcon::activated, this, &TForm1::WMTrayIcon);
    }
    QIcon icon = track_list_window_ ? track_list_window_->windowIcon() : windowIcon();
    if (icon.isNull()) icon = ProgramIcon();
    tray_icon_->setIcon(icon);
    tray_icon_->setToolTip(TrayTip);
    tray_icon_->show();
}

void TForm1::TrayRemove() {
    if (tray_icon_) tray_icon_->hide();
}

void TForm1::TrayTipUpdate(const QString& text) {
    if (InTray && tray_icon_) tray_icon_->setToolTip(CutTrayTip(text));
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool was_minimized = change->oldState() & Qt::WindowMinimized;
        if (isMinimized() && !was_minimized) {
            // Leave the minimise to finish before the window hides.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (isMinimized()) GoToTray();
                },
                Qt::QueuedConnection);
        } else if (!isMinimized() && was_minimized) {
            LeaveTray();
        }
    }
    QWidget::changeEvent(event);
}

void TForm1::GoToTray() {
    // Where the desktop has no tray, minimising stays a normal minimise.
    if (InTray || !settings_.MINIMIZE_TO_SYSTRAY || !TrayAvailable()) return;
    // Off the taskbar: the window and the track list window leave the screen.
    if (track_list_window_ && track_list_window_->isVisible()) {
        const bool list_setting = settings_.LIST;
        track_list_window_->hide();
        settings_.LIST = list_setting;
        list_hidden_for_tray_ = true;
    }
    hide();
    TrayAdd();
    InTray = true;
    DisplaySuspended = true;
}

void TForm1::LeaveTray() {
    if (!InTray) return;
    DisplaySuspended = false;
    TrayRemove();
    InTray = false;
    if (list_hidden_for_tray_) {
        list_hidden_for_tray_ = false;
        if (track_list_window_) track_list_window_->show();
    }
}

void TForm1::TrayOptionChanged() {
    if (!InTray || settings_.MINIMIZE_TO_SYSTRAY) return;
    TrayRemove();
    showMinimized();
}

void TForm1::WMTrayIcon(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::DoubleClick:
        // Trays that speak D-Bus report no double clicks, only this.
        case QSystemTrayIcon::Trigger:
            if ((rom_browser_ && rom_browser_->isVisible()) ||
                (options_dialog_ && options_dialog_->isVisible())) {
                QApplication::beep();
                return;
            }
            TrayRemove();
            showNormal();  // runs LeaveTray
            raise();
            activateWindow();
            break;
        case QSystemTrayIcon::Context:  // the menu opens by itself
        case QSystemTrayIcon::MiddleClick:
        case QSystemTrayIcon::Unknown:
            break;
    }
}

// The Up and Down keys step the volume as the wheel does.
void TForm1::FormMouseWheelUp() { StepVolume(kVolumeStep); }
void TForm1::FormMouseWheelDown() { StepVolume(-kVolumeStep); }
