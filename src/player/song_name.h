// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "model/settings.h"
#include "model/track_list_file.h"

// What naming a song changes: the title line, the tray tip and the song's
// play time and title in PlayerState.
struct SongName {
    // The title line's new text (empty clears it); nothing when the line is
    // left as it was (a game without a track list).
    std::optional<QString> line;
    // The tray tip's new text; nothing when it keeps its previous text.
    std::optional<QString> tray_tip;
    int32_t play_time_ms = 0;  // SongPlayTime
    std::string title;         // SongTitle, the list's bytes
};

struct SongNameInput {
    int32_t song = -1;
    bool list_loaded = false;
    int32_t list_position = -1;
    const TrackList* track_list = nullptr;  // may be null when list_loaded is false
    QString set_name;                       // the loaded ROM set's name (zip_label_)
    Language language = Language::EN;
    bool hexadecimal = false;
};

// Names a song from its track list entry: the entry at list_position when it
// carries the song, else the first entry that does. A song without an entry,
// also a negative song number, empties the line and keeps the tray tip.
// Titles are decoded by the list's language.
SongName BuildSongName(const SongNameInput& input);
