// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_menus.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QWidget>

#include "model/program.h"
#include "platform/file_locations.h"

namespace {

QAction* AddItem(QMenu* menu, const char* name, const char* caption, bool checkable = false) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setCheckable(checkable);
    return item;
}

// Menu texts treat "&" as a mnemonic mark; a folder name shows as it is.
QString MenuText(const QString& name) {
    QString text = name;
    return text.replace('&', "&&");
}

}  // namespace

PlayerMenus::PlayerMenus(QWidget& window, const Program& program)
    : QObject(&window), program_(program) {
    CreatePlayerMenu(window);
    CreateTrayMenu(window);
}

void PlayerMenus::CreatePlayerMenu(QWidget& window) {
    player_menu_ = new QMenu(&window);
    player_menu_->setObjectName("player_menu_");
    theme_menu_ = player_menu_->addMenu("&Theme");
    theme_menu_->setObjectName("theme_menu_");
    theme_menu_->menuAction()->setObjectName("theme_menu_");
    QAction* options_action = AddItem(player_menu_, "options_action_", "&Options...");
    // Offered while a game is loaded on an engine that renders.
    QAction* export_action = AddItem(player_menu_, "export_action_", "&Export songs...");
    connect(export_action, &QAction::triggered, this, &PlayerMenus::exportChosen);
    connect(player_menu_, &QMenu::aboutToShow, export_action, [this, export_action] {
        export_action->setVisible(program_.state.GameLoaded && program_.engine->HasRender());
    });
    QAction* voices_action = AddItem(player_menu_, "voices_action_", "&Voices...");
    connect(voices_action, &QAction::triggered, this, &PlayerMenus::voicesChosen);
    connect(player_menu_, &QMenu::aboutToShow, voices_action,
            [this, voices_action] { voices_action->setVisible(program_.engine->HasVoices()); });
    player_menu_->addSeparator();
    hexadecimal_action_ = AddItem(player_menu_, "hexadecimal_action_", "&Hex Number", true);
    player_menu_->addSeparator();
    normalize_action_ = AddItem(player_menu_, "normalize_action_", "&Normalize Output", true);
    normalize_action_->setChecked(program_.state.Normalizing);
    list_mode_action_ = AddItem(player_menu_, "list_mode_action_", "&List Mode", true);
    auto_move_action_ = AddItem(player_menu_, "auto_move_action_", "Auto &Move On", true);
    connect(options_action, &QAction::triggered, this, &PlayerMenus::optionsChosen);
    connect(hexadecimal_action_, &QAction::triggered, this, &PlayerMenus::hexNumberToggled);
    connect(normalize_action_, &QAction::triggered, this, &PlayerMenus::normalizeToggled);
    connect(list_mode_action_, &QAction::triggered, this, &PlayerMenus::listModeToggled);
    connect(auto_move_action_, &QAction::triggered, this, &PlayerMenus::autoMoveToggled);
    connect(player_menu_, &QMenu::aboutToShow, this, &PlayerMenus::RefreshThemeMenu);
    connect(theme_menu_, &QMenu::triggered, this,
            [this](QAction* item) { emit themeChosen(item->data().toString()); });
}

void PlayerMenus::CreateTrayMenu(QWidget& window) {
    tray_menu_ = new QMenu(&window);
    tray_menu_->setObjectName("tray_menu_");
    tray_previous_action_ = AddItem(tray_menu_, "tray_previous_action_", "P&revious");
    tray_play_action_ = AddItem(tray_menu_, "tray_play_action_", "P&lay");
    tray_pause_action_ = AddItem(tray_menu_, "tray_pause_action_", "P&ause");
    tray_stop_action_ = AddItem(tray_menu_, "tray_stop_action_", "&Stop");
    tray_next_action_ = AddItem(tray_menu_, "tray_next_action_", "&Next");
    tray_menu_->addSeparator();
    tray_load_action_ = AddItem(tray_menu_, "tray_load_action_", "&Load");
    tray_options_action_ = AddItem(tray_menu_, "tray_options_action_", "&Options...");
    tray_menu_->addSeparator();
    QAction* exit_action = AddItem(tray_menu_, "tray_exit_action_", "E&xit");
    connect(tray_previous_action_, &QAction::triggered, this, &PlayerMenus::previousChosen);
    connect(tray_play_action_, &QAction::triggered, this, &PlayerMenus::playChosen);
    connect(tray_pause_action_, &QAction::triggered, this, &PlayerMenus::pauseChosen);
    connect(tray_stop_action_, &QAction::triggered, this, &PlayerMenus::stopChosen);
    connect(tray_next_action_, &QAction::triggered, this, &PlayerMenus::nextChosen);
    connect(tray_load_action_, &QAction::triggered, this, &PlayerMenus::loadChosen);
    connect(tray_options_action_, &QAction::triggered, this, &PlayerMenus::trayOptionsChosen);
    connect(exit_action, &QAction::triggered, this, &PlayerMenus::exitChosen);
    connect(tray_menu_, &QMenu::aboutToShow, this, &PlayerMenus::trayMenuOpening);
}

void PlayerMenus::PopUp(const QPoint& global_position) { player_menu_->popup(global_position); }

void PlayerMenus::ShowHexNumber(bool on) { hexadecimal_action_->setChecked(on); }

void PlayerMenus::ShowNormalize(bool on) { normalize_action_->setChecked(on); }

void PlayerMenus::ShowListMode(bool offered, bool checked) {
    list_mode_action_->setEnabled(offered);
    list_mode_action_->setChecked(checked);
}

void PlayerMenus::ShowAutoMove(bool on) { auto_move_action_->setChecked(on); }

void PlayerMenus::OfferTrayItems(const TrayMenuOffer& offer) {
    for (QAction* item : {tray_previous_action_, tray_play_action_, tray_pause_action_,
                          tray_stop_action_, tray_next_action_})
        item->setEnabled(offer.song_items);
    tray_load_action_->setEnabled(offer.load);
    tray_options_action_->setEnabled(offer.options);
}

void PlayerMenus::RefreshThemeMenu() {
    const QString current = QFile::decodeName(QByteArray::fromStdString(program_.settings.THEME));
    theme_menu_->clear();
    // An item's data is its folder name; the built-in theme's is empty.
    QAction* default_item = theme_menu_->addAction("<Default>");
    default_item->setData(QString());
    default_item->setCheckable(true);
    default_item->setChecked(current.isEmpty());

    // The user's themes first, then those installed with the program; each
    // in the order the file system lists the folders, a name once.
    QStringList listed;
    for (const std::string& data_folder : DataFolders(program_.state)) {
        const QDir themes(QString::fromStdString(data_folder) + "theme");
        const QStringList folders =
            themes.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
        for (const QString& folder : folders) {
            if (listed.contains(folder)) continue;
            if (!QFileInfo(themes.filePath(folder + "/colors.ini")).isFile()) continue;
            listed.append(folder);
        }
    }
    for (const QString& folder : listed) {
        QAction* item = theme_menu_->addAction(MenuText(folder));
        item->setData(folder);
        item->setCheckable(true);
        item->setChecked(folder == current);
    }
}
