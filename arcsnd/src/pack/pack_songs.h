// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A pack's songs 1..N, as the engine numbers them and the track lists must
// number them too: each playable music file in the pack's order, a
// multi-track file giving all its tracks (or those its playlist picks).
namespace arcsnd {

struct PackSong {
    std::string file_name;
    int32_t track = 0;  // 0-based, within the file
};

struct LeftOutFile {
    std::string file_name;
    std::string reason;
};

struct PackSongList {
    std::vector<PackSong> songs;        // song n is songs[n - 1]
    std::vector<LeftOutFile> left_out;  // music files nothing plays
};

// Opens a music file and gives its track count, or nullopt with `reason` set
// when nothing plays it. Called once per file.
using TrackCounter =
    std::function<std::optional<int32_t>(const std::string& file_name, std::string* reason)>;

// `file_names` are all of the pack's files; `m3u_text` its playlist, if any.
PackSongList ListPackSongs(std::span<const std::string> file_names,
                           std::optional<std::string_view> m3u_text,
                           const TrackCounter& count_tracks);

}  // namespace arcsnd
