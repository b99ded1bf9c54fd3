// The player window's context menu and tray menu, and the clicks on its
// switch icons and song-number display.
#include <QAction>
#include <QLabel>
#include <QToolButton>

#include "catalogue/rom_browser_window.h"
#include "player/player_window.h"
#include "player/switch_icon.h"
#include "settings/options_dialog.h"

namespace {

QAction* AddItem(QMenu* menu, const char* name, const char* caption, bool checkable = false) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setCheckable(checkable);
    return item;
}

}  // namespace

void PlayerWindow::CreateTransportControls() {
    theme_menu_ = player_menu_->addMenu("&Theme");
    theme_menu_->setObjectName("theme_menu_");
    theme_menu_->menuAction()->setObjectName("theme_menu_");
    options_action_ = AddItem(player_menu_, "options_action_", "&Options...");
    voices_action_ = AddItem(player_menu_, "voices_action_", "&Voices...");
    connect(voices_action_, &QAction::triggered, this, &PlayerWindow::voicesRequested);
    connect(player_menu_, &QMenu::aboutToShow, this,
            [this] { voices_action_->setVisible(program_.engine->HasVoices()); });
    player_menu_->addSeparator();
    hexadecimal_action_ = AddItem(player_menu_, "hexadecimal_action_", "&Hex Number", true);
    player_menu_->addSeparator();
    normalize_action_ = AddItem(player_menu_, "normalize_action_", "&Normalize Output", true);
    normalize_action_->setChecked(state_.Normalizing);
    list_mode_action_ = AddItem(player_menu_, "list_mode_action_", "&List Mode", true);
    auto_move_action_ = AddItem(player_menu_, "auto_move_action_", "Auto &Move On", true);
    connect(options_action_, &QAction::triggered, this, &PlayerWindow::ShowOptionsModal);
    connect(hexadecimal_action_, &QAction::triggered, this, &PlayerWindow::ToggleHexNumber);
    connect(normalize_action_, &QAction::triggered, this, &PlayerWindow::ToggleNormalize);
    connect(list_mode_action_, &QAction::triggered, this, &PlayerWindow::ToggleListMode);
    connect(auto_move_action_, &QAction::triggered, this, &PlayerWindow::ToggleAutoMove);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { player_menu_->popup(mapToGlobal(at)); });

    tray_previous_action_ = AddItem(tray_menu_, "tray_previous_action_", "P&revious");
    tray_play_action_ = AddItem(tray_menu_, "tray_play_action_", "P&lay");
    tray_pause_action_ = AddItem(tray_menu_, "tray_pause_action_", "P&ause");
    tray_stop_action_ = AddItem(tray_menu_, "tray_stop_action_", "&Stop");
    tray_next_action_ = AddItem(tray_menu_, "tray_next_action_", "&Next");
    tray_menu_->addSeparator();
    tray_load_action_ = AddItem(tray_menu_, "tray_load_action_", "&Load");
    tray_options_action_ = AddItem(tray_menu_, "tray_options_action_", "&Options...");
    tray_menu_->addSeparator();
    tray_exit_action_ = AddItem(tray_menu_, "tray_exit_action_", "E&xit");
    connect(tray_previous_action_, &QAction::triggered, this, &PlayerWindow::PlayPreviousSong);
    connect(tray_play_action_, &QAction::triggered, this, &PlayerWindow::Play);
    connect(tray_pause_action_, &QAction::triggered, this, &PlayerWindow::Pause);
    connect(tray_stop_action_, &QAction::triggered, this, &PlayerWindow::Stop);
    connect(tray_next_action_, &QAction::triggered, this, &PlayerWindow::PlayNextSong);
    connect(tray_load_action_, &QAction::triggered, this, &PlayerWindow::ChooseAndLoadGame);
    connect(tray_options_action_, &QAction::triggered, this, &PlayerWindow::ShowOptions);
    connect(tray_exit_action_, &QAction::triggered, this, &PlayerWindow::ExitFromTray);
    connect(tray_menu_, &QMenu::aboutToShow, this, &PlayerWindow::UpdateTrayMenu);

    connect(normalize_switch_, &SwitchIcon::clicked, this, &PlayerWindow::ToggleNormalize);
    connect(list_mode_switch_, &SwitchIcon::clicked, this, &PlayerWindow::ToggleListMode);
    connect(auto_move_switch_, &SwitchIcon::clicked, this, &PlayerWindow::ToggleAutoMove);
}

void PlayerWindow::ShowOptionsModal() {
    if (options_dialog_) options_dialog_->exec();
}

void PlayerWindow::ShowOptions() {
    if (options_dialog_) options_dialog_->show();
}

void PlayerWindow::UpdateTrayMenu() {
    const bool game_ready = play_button_->isEnabled();
    for (QAction* item : {tray_previous_action_, tray_play_action_, tray_pause_action_,
                          tray_stop_action_, tray_next_action_})
        item->setEnabled(game_ready);
    tray_load_action_->setEnabled(!(options_dialog_ && options_dialog_->isVisible()));
    tray_options_action_->setEnabled(!(rom_browser_ && rom_browser_->isVisible()));
}

void PlayerWindow::ExitFromTray() {
    raise();
    activateWindow();
    // A close refused (a load or a rescan is running) leaves the program, and
    // so its icon, in place.
    if (RequestClose()) TrayRemove();
}
