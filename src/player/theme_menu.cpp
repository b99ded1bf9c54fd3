// The "&Theme" submenu of the player's context menu, listed afresh at every
// opening so that theme folders added while the program runs show up.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include "platform/file_locations.h"
#include "player/player_window.h"

namespace {

// Menu texts treat "&" as a mnemonic mark; a folder name shows as it is.
QString MenuText(const QString& name) {
    QString text = name;
    return text.replace('&', "&&");
}

}  // namespace

void PlayerWindow::CreateThemeMenu() {
    if (!theme_menu_) {
        theme_menu_ = new QMenu("&Theme", player_menu_);
        theme_menu_->setObjectName("theme_menu_");
        const QList<QAction*> items = player_menu_->actions();
        player_menu_->insertMenu(items.isEmpty() ? nullptr : items.first(), theme_menu_);
    }
    connect(player_menu_, &QMenu::aboutToShow, this, &PlayerWindow::RefreshThemeMenu);
    connect(theme_menu_, &QMenu::triggered, this, &PlayerWindow::ApplyChosenTheme);
}

void PlayerWindow::RefreshThemeMenu() {
    const QString current = QFile::decodeName(QByteArray::fromStdString(settings_.THEME));
    theme_menu_->clear();
    // An item's data is its folder name; the built-in theme's is empty.
    QAction* default_item = theme_menu_->addAction("<Default>");
    default_item->setData(QString());
    default_item->setCheckable(true);
    default_item->setChecked(current.isEmpty());

    // The user's themes first, then those installed with the program; each
    // in the order the file system lists the folders, a name once.
    QStringList listed;
    for (const std::string& data_folder : DataFolders(state_)) {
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

void PlayerWindow::ApplyChosenTheme(QAction* item) { Theme(item->data().toString()); }
