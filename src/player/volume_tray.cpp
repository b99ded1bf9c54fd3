// SPDX-License-Identifier: GPL-3.0-or-later
// Volume, mute and the tray.
#include <QApplication>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include "player/player_menus.h"
#include "player/player_window.h"
#include "player/transport_decisions.h"
#include "player/tray_tip.h"
#include "player/volume_mapping.h"
#include "player/volume_panel.h"
#include "resources/program_icon.h"

namespace {

constexpr int kWheelNotch = 120;  // angle delta of one wheel notch

std::optional<bool>& TrayAvailableOverride() {
    static std::optional<bool> available;
    return available;
}

}  // namespace

void PlayerWindow::OpenMixer() {
    volume_->UseMixer(
        [this](int32_t level) { program_.engine->SetOption(ARCSND_OPT_MASTER_VOLUME, level); });
}

void PlayerWindow::StepVolume(int32_t delta) { volume_->Step(delta); }

void PlayerWindow::wheelEvent(QWheelEvent* event) {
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

void PlayerWindow::SetTrayAvailableForTesting(std::optional<bool> available) {
    TrayAvailableOverride() = available;
}

bool PlayerWindow::TrayAvailable() const {
    if (TrayAvailableOverride()) return *TrayAvailableOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void PlayerWindow::TrayAdd() {
    TrayTip = TrayTipForAdd(TrayTip);
    if (!tray_icon_) {
        tray_icon_ = new QSystemTrayIcon(this);
        tray_icon_->setObjectName("TrayIcon");
        // The desktop opens the menu on a right click (UpdateTrayMenu runs
        // before it shows); a tray that speaks D-Bus has no other way to.
        tray_icon_->setContextMenu(menus_->TrayMenu());
        connect(tray_icon_, &QSystemTrayIcon::activated, this, &PlayerWindow::OnTrayIconActivated);
    }
    QIcon icon = windowIcon();
    if (icon.isNull()) icon = ProgramIcon();
    tray_icon_->setIcon(icon);
    tray_icon_->setToolTip(TrayTip);
    tray_icon_->show();
}

void PlayerWindow::TrayRemove() {
    if (tray_icon_) tray_icon_->hide();
}

void PlayerWindow::TrayTipUpdate(const QString& text) {
    if (in_tray_ && tray_icon_) tray_icon_->setToolTip(CutTrayTip(text));
}

void PlayerWindow::changeEvent(QEvent* event) {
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

void PlayerWindow::GoToTray() {
    // Where the desktop has no tray, minimising stays a normal minimise.
    if (in_tray_ || !settings_.MINIMIZE_TO_SYSTRAY || !TrayAvailable()) return;
    // Off the taskbar: the window and the track list window leave the screen.
    if (state_.TrackListShown) {
        const bool list_setting = settings_.LIST;
        emit trackListHideRequested();
        settings_.LIST = list_setting;
        list_hidden_for_tray_ = true;
    }
    hide();
    TrayAdd();
    in_tray_ = true;
    DisplaySuspended = true;
}

void PlayerWindow::LeaveTray() {
    if (!in_tray_) return;
    DisplaySuspended = false;
    TrayRemove();
    in_tray_ = false;
    if (list_hidden_for_tray_) {
        list_hidden_for_tray_ = false;
        emit trackListShowRequested();
    }
}

void PlayerWindow::TrayOptionChanged() {
    if (!in_tray_ || settings_.MINIMIZE_TO_SYSTRAY) return;
    TrayRemove();
    showMinimized();
}

void PlayerWindow::OnTrayIconActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::DoubleClick:
        // Trays that speak D-Bus report no double clicks, only this.
        case QSystemTrayIcon::Trigger:
            if (state_.RomBrowserShown || state_.OptionsShown) {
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
void PlayerWindow::RaiseVolume() { StepVolume(kVolumeStep); }
void PlayerWindow::LowerVolume() { StepVolume(-kVolumeStep); }

void PlayerWindow::UpdateTrayMenu() { menus_->OfferTrayItems(TrayMenuOfferFor(state_)); }

void PlayerWindow::ExitFromTray() {
    raise();
    activateWindow();
    // A close refused (a load or a rescan is running) leaves the program, and
    // so its icon, in place.
    if (RequestClose()) TrayRemove();
}
