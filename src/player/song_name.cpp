// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/song_name.h"

#include "platform/text_codec.h"

namespace {

const TrackListEntry* FindEntry(const SongNameInput& input) {
    if (input.song < 0 || input.track_list == nullptr) return nullptr;
    const TrackList& list = *input.track_list;
    if (input.list_position >= 0 && static_cast<size_t>(input.list_position) < list.size() &&
        list[static_cast<size_t>(input.list_position)].Song == input.song) {
        return &list[static_cast<size_t>(input.list_position)];
    }
    for (const TrackListEntry& entry : list)
        if (entry.Song == input.song) return &entry;
    return nullptr;
}

QString LineText(const SongNameInput& input, const TrackListEntry& entry, const QString& title) {
    if (input.language == Language::JP) {
        // The music note of the Shift-JIS code page (0x81 0xF4), decoded on its
        // own so that a title held as UTF-8 stays readable.
        return QChar(0x266A) + title;
    }
    if (input.hexadecimal)
        return QStringLiteral("0x%1 ").arg(entry.Song, 2, 16, QLatin1Char('0')) + title;
    return QLatin1Char('#') + DecodeText(entry.NumberText, input.language) + QLatin1Char(' ') +
           title;
}

}  // namespace

SongName BuildSongName(const SongNameInput& input) {
    SongName name;
    if (!input.list_loaded) {
        name.tray_tip = input.set_name + QStringLiteral(": #") + QString::number(input.song);
        return name;
    }
    const TrackListEntry* entry = input.list_position == -1 ? nullptr : FindEntry(input);
    if (entry == nullptr) {
        name.line = QString();
        return name;
    }
    const QString title = DecodeText(entry->Title, input.language);
    name.tray_tip = input.set_name + QStringLiteral(": #") +
                    DecodeText(entry->NumberText, input.language) + QLatin1Char(' ') + title;
    QString line = LineText(input, *entry, title);
    name.title = entry->Title;
    const std::string play_time = PlayTimeText(entry->PlayTime);
    if (!play_time.empty()) {
        line += QStringLiteral("  <") + QString::fromStdString(play_time) + QLatin1Char('>');
        name.play_time_ms = entry->PlayTime;
    }
    name.line = line;
    return name;
}
