// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include "player/transport_decisions.h"

class QAction;
class QMenu;
class QWidget;
struct Program;

// The player window's context menu, with its "&Theme" submenu listed afresh
// at every opening so that theme folders added while the program runs show
// up, and the tray icon's menu. The menus report what was chosen; the player
// decides and shows the resulting states back here.
class PlayerMenus : public QObject {
    Q_OBJECT

public:
    // The menus belong to `window`; the theme list reads THEME and AppDir.
    PlayerMenus(QWidget& window, const Program& program);

    void PopUp(const QPoint& global_position);
    QMenu* TrayMenu() const { return tray_menu_; }

    void ShowHexNumber(bool on);
    void ShowNormalize(bool on);
    // List mode is offered only with a track list; without one the item shows
    // the ALWAYS_LIST_MODE setting.
    void ShowListMode(bool offered, bool checked);
    void ShowAutoMove(bool on);

    void OfferTrayItems(const TrayMenuOffer& offer);

signals:
    // The context menu.
    void optionsChosen();
    void exportChosen();
    void voicesChosen();
    void hexNumberToggled();
    void normalizeToggled();
    void listModeToggled();
    void autoMoveToggled();
    void themeChosen(const QString& folder);  // empty: the built-in theme
    // The tray menu.
    void trayMenuOpening();
    void previousChosen();
    void playChosen();
    void pauseChosen();
    void stopChosen();
    void nextChosen();
    void loadChosen();
    void trayOptionsChosen();
    void exitChosen();

private:
    void CreatePlayerMenu(QWidget& window);
    void CreateTrayMenu(QWidget& window);
    void RefreshThemeMenu();

    const Program& program_;
    QMenu* player_menu_ = nullptr;
    QMenu* theme_menu_ = nullptr;
    QAction* hexadecimal_action_ = nullptr;
    QAction* normalize_action_ = nullptr;
    QAction* list_mode_action_ = nullptr;
    QAction* auto_move_action_ = nullptr;
    QMenu* tray_menu_ = nullptr;
    QAction* tray_previous_action_ = nullptr;
    QAction* tray_play_action_ = nullptr;
    QAction* tray_pause_action_ = nullptr;
    QAction* tray_stop_action_ = nullptr;
    QAction* tray_next_action_ = nullptr;
    QAction* tray_load_action_ = nullptr;
    QAction* tray_options_action_ = nullptr;
};
