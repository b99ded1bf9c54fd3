// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_tray.h"

#include <QApplication>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "model/program.h"
#include "player/tray_tip.h"
#include "resources/program_icon.h"

namespace {

std::optional<bool>& AvailableOverride() {
    static std::optional<bool> available;
    return available;
}

}  // namespace

PlayerTray::PlayerTray(QWidget& window, const Program& program, QMenu* menu)
    : QObject(&window), window_(window), program_(program), menu_(menu) {
    setObjectName("tray_");
    window_.installEventFilter(this);
}

void PlayerTray::SetAvailableForTesting(std::optional<bool> available) {
    AvailableOverride() = available;
}

bool PlayerTray::Available() const {
    if (AvailableOverride()) return *AvailableOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void PlayerTray::SetTip(const QString& tip) {
    tip_ = tip;
    ShowTip(tip_);
}

void PlayerTray::ShowTip(const QString& text) {
    if (in_tray_ && tray_icon_) tray_icon_->setToolTip(CutTrayTip(text));
}

void PlayerTray::ShowIcon() {
    tip_ = TrayTipForAdd(tip_);
    if (!tray_icon_) {
        tray_icon_ = new QSystemTrayIcon(this);
        tray_icon_->setObjectName("TrayIcon");
        // The desktop opens the menu on a right click; a tray that speaks
        // D-Bus has no other way to.
        tray_icon_->setContextMenu(menu_);
        connect(tray_icon_, &QSystemTrayIcon::activated, this, &PlayerTray::OnActivated);
    }
    QIcon icon = window_.windowIcon();
    if (icon.isNull()) icon = ProgramIcon();
    tray_icon_->setIcon(icon);
    tray_icon_->setToolTip(tip_);
    tray_icon_->show();
}

void PlayerTray::HideIcon() {
    if (tray_icon_) tray_icon_->hide();
}

bool PlayerTray::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool was_minimized = change->oldState() & Qt::WindowMinimized;
        if (window_.isMinimized() && !was_minimized) {
            // Leave the minimise to finish before the window hides.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (window_.isMinimized()) Enter();
                },
                Qt::QueuedConnection);
        } else if (!window_.isMinimized() && was_minimized) {
            Leave();
        }
    }
    return QObject::eventFilter(watched, event);
}

void PlayerTray::Enter() {
    // Where the desktop has no tray, minimising stays a normal minimise.
    if (in_tray_ || !program_.settings.MINIMIZE_TO_SYSTRAY || !Available()) return;
    // Off the taskbar: the window (and whatever goes with it) leaves the screen.
    emit entering();
    window_.hide();
    ShowIcon();
    in_tray_ = true;
}

void PlayerTray::Leave() {
    if (!in_tray_) return;
    HideIcon();
    in_tray_ = false;
    emit left();
}

void PlayerTray::SettingChanged() {
    if (!in_tray_ || program_.settings.MINIMIZE_TO_SYSTRAY) return;
    HideIcon();
    window_.showMinimized();
}

void PlayerTray::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::DoubleClick:
        // Trays that speak D-Bus report no double clicks, only this.
        case QSystemTrayIcon::Trigger:
            if (program_.state.RomBrowserShown || program_.state.OptionsShown) {
                QApplication::beep();
                return;
            }
            HideIcon();
            window_.showNormal();  // leaves the tray
            window_.raise();
            window_.activateWindow();
            break;
        case QSystemTrayIcon::Context:  // the menu opens by itself
        case QSystemTrayIcon::MiddleClick:
        case QSystemTrayIcon::Unknown:
            break;
    }
}
