// The "&Theme" submenu of the player's context menu, listed afresh at every
// opening so that theme folders added while the program runs show up.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include "player/player_window.h"

namespace {

// Menu texts treat "&" as a mnemonic mark; a folder name shows as it is.
QString MenuText(const QString& name) {
    QString text = name;
    return text.replace('&', "&&");
}

}  // namespace

void TForm1::CreateThemeMenu() {
    if (!popTheme) {
        popTheme = new QMenu("&Theme", PopupMenu1);
        popTheme->setObjectName("popTheme");
        const QList<QAction*> items = PopupMenu1->actions();
        PopupMenu1->insertMenu(items.isEmpty() ? nullptr : items.first(), popTheme);
    }
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);
    connect(popTheme, &QMenu::triggered, this, &TForm1::PopupThemeClick);
}

void TForm1::PopupMenu1Popup() {
    const QString current = QFile::decodeName(QByteArray::fromStdString(settings_.THEME));
    popTheme->clear();
    // An item's data is its folder name; the built-in theme's is empty.
    QAction* default_item = popTheme->addAction("<Default>");
    default_item->setData(QString());
    default_item->setCheckable(true);
    default_item->setChecked(current.isEmpty());

    const QDir themes(QString::fromStdString(state_.AppDir) + "theme");
    // In the order the file system lists the folders.
    const QStringList folders =
        themes.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QString& folder : folders) {
        if (!QFileInfo(themes.filePath(folder + "/colors.ini")).isFile()) continue;
        QAction* item = popTheme->addAction(MenuText(folder));
        item->setData(folder);
        item->setCheckable(true);
        item->setChecked(folder == current);
    }
}

void TForm1::PopupThemeClick(QAction* item) { Theme(item->data().toString()); }
