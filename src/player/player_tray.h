// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <optional>

class QMenu;
class QWidget;
struct Program;

// The player window's place in the system tray: minimising the window (with
// MINIMIZE_TO_SYSTRAY on and a tray on the desktop) hides it behind an icon
// with the song's tip, and a double click on the icon brings it back.
class PlayerTray : public QObject {
    Q_OBJECT

public:
    // Watches `window`'s minimising; `menu` opens on the icon. The setting and
    // the open windows are read from `program`.
    PlayerTray(QWidget& window, const Program& program, QMenu* menu);

    // Tests: a tray exists (or not) whatever the desktop says; empty asks it.
    static void SetAvailableForTesting(std::optional<bool> available);

    bool InTray() const { return in_tray_; }
    const QString& Tip() const { return tip_; }  // the song's tip, kept for the icon

    // The song's tip (a new song name); shown at once while in the tray.
    void SetTip(const QString& tip);
    // Shows `text` as the tip while in the tray without keeping it (a stop).
    void ShowTip(const QString& text);
    void ShowIcon();
    void HideIcon();
    // The options were accepted: with MINIMIZE_TO_SYSTRAY now off, the icon
    // goes and the minimised window is back on the taskbar.
    void SettingChanged();

signals:
    void entering();  // the window is about to hide behind the icon
    void left();      // the window is back from the tray

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Available() const;
    void Enter();
    void Leave();
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    QWidget& window_;
    const Program& program_;
    QMenu* menu_;
    QSystemTrayIcon* tray_icon_ = nullptr;
    QString tip_ = "Wicket";
    bool in_tray_ = false;
};
