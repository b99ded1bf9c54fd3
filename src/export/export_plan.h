// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings.h"
#include "model/track_list_file.h"

// What an export writes, decided before any sound is rendered: one file per
// chosen song with its name, tags and length. Texts here are UTF-8.

// A song the user chose, as the track list gives it.
struct ExportChoice {
    int32_t song = 0;
    int32_t track_number = 1;  // 1 for the first song entry of the list
    std::string title{};       // the list's bytes (code page of the list language)
    int32_t play_time_ms = 0;  // 0: the list gives none
};

// The game the songs belong to, as the catalogue and the engine name it.
struct ExportGame {
    std::string title{};  // bytes, as the catalogue holds them
    std::string maker{};
    std::string year{};
    std::string set_name{};
};

struct ExportTags {
    std::string title{};
    std::string album{};    // the game's title
    std::string artist{};   // the maker
    std::string date{};     // the year
    std::string comment{};  // the set name
    int32_t track_number = 0;
};

struct ExportSong {
    int32_t song = 0;
    std::string file_name{};  // a plain name, no folder
    ExportTags tags{};
    int64_t frame_count = 0;
    // Faded as the player fades a song without a play time of its own: the
    // fade ends at frame_count, over fade_length_ms.
    bool faded = false;
};

struct ExportPlan {
    int32_t sample_rate = 44100;
    int32_t play_time_ms = 0;  // of the faded songs
    int32_t fade_length_ms = 0;
    std::vector<ExportSong> songs{};
};

// The songs of a loaded list (comment lines skipped), numbered from 1; only
// the one at `selected_row` when that row is a song entry (-1: all of them).
// Without a list, every song from 0 to `highest_song`, untitled.
std::vector<ExportChoice> ChooseExportSongs(const TrackList& list, bool list_loaded,
                                            int32_t highest_song, int32_t selected_row);

// Longest file name made, in bytes, ".flac" included; well under the 255 of
// the usual file systems, leaving room for the " (2)" of a repeated name.
inline constexpr size_t kExportNameMaxBytes = 200;

// `text` (UTF-8) made into a plain file name: no path separators or other
// characters the common file systems refuse, no NUL, no leading dot, no
// trailing blanks or dots, at most `max_bytes` bytes cut on a character.
// Empty when nothing usable is left.
std::string SafeFileNameStem(std::string_view text, size_t max_bytes);

// The plan: names "NN Title.flac" (NN the track number, two digits at least),
// or the WAV name pattern's text when the settings use it, made safe and
// unique within the export; the tags; each song's length from its list time,
// else the default play time, faded as the player fades when FADEOUT is on.
ExportPlan PlanExport(const std::vector<ExportChoice>& choices, const ExportGame& game,
                      const Settings& settings);

// The fade level (0..100) the player would have set `elapsed_ms` into a song
// that fades out before `play_time_ms`: it steps every 100 ms.
int32_t ExportFadeLevel(int64_t elapsed_ms, int32_t play_time_ms, int32_t fade_length_ms);

// Applies the fade of `song` to `frame_count` stereo frames that start
// `first_frame` frames into it: each sample scaled by the level the player
// would have set, rounded to the nearest. A song without fade is left alone.
void ApplyExportFade(const ExportPlan& plan, const ExportSong& song, int64_t first_frame,
                     int16_t* frames, int32_t frame_count);
