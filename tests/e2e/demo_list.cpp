// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_list.h"

#include <QFile>

namespace {

int32_t IndexOf(const std::vector<DemoSong>& songs, int32_t song) {
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].song == song) return static_cast<int32_t>(i);
    return -1;
}

// "2:09", "0:05", "4.5", "17.7".
int32_t PlayTimeMs(const QString& text) {
    int32_t minutes = 0;
    QString seconds = text.trimmed();
    const qsizetype colon = seconds.indexOf(':');
    if (colon >= 0) {
        minutes = seconds.left(colon).toInt();
        seconds = seconds.mid(colon + 1);
    }
    return minutes * 60000 + qRound(seconds.toDouble() * 1000);
}

}  // namespace

int32_t DemoList::SongAfter(int32_t song) const {
    const int32_t index = IndexOf(songs, song);
    if (index < 0 || index + 1 >= static_cast<int32_t>(songs.size())) return -1;
    return songs[static_cast<size_t>(index) + 1].song;
}

int32_t DemoList::SongBefore(int32_t song) const {
    const int32_t index = IndexOf(songs, song);
    if (index <= 0) return -1;
    return songs[static_cast<size_t>(index) - 1].song;
}

DemoList ReadDemoList(const QString& list_folder, const QString& zip) {
    DemoList list;
    QFile file(list_folder + "/" + zip + ".lst");
    if (!file.open(QIODevice::ReadOnly)) return list;
    list.found = true;
    bool in_main = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove('\r').remove('\n');
        if (!in_main) {
            if (line.startsWith("$default=")) list.default_song = line.mid(9).toInt();
            if (line == "$version=1") list.version_1 = true;
            if (line.contains("$main")) in_main = true;
            continue;
        }
        if (line.contains("$end")) {
            in_main = false;
            continue;
        }
        if (!line.startsWith('#')) continue;
        const qsizetype space = line.indexOf(' ');
        if (space < 0) continue;
        DemoSong entry;
        entry.song = line.mid(1, space - 1).toInt();
        QString rest = line.mid(space + 1);
        const qsizetype open = rest.indexOf('<');
        const qsizetype close = rest.indexOf('>', open);
        if (open >= 0 && close > open) {
            entry.play_time_ms = PlayTimeMs(rest.mid(open + 1, close - open - 1));
            rest = rest.left(open).trimmed();
        }
        if (rest.startsWith("//")) continue;
        entry.title = rest.toStdString();
        list.songs.push_back(entry);
    }
    return list;
}
