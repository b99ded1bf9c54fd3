// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pack/playlist_order.h"

// Song titles and times of the extended playlist lines that name a track of a
// multi-track file ("game.nsf::NSF,3,Title,2:05,,10,..."), which is where NSF
// packs keep their song names.
struct M3uSongInfo {
    std::string title;
    int32_t play_time_ms = 0;  // 0 when the line gives none
};

// Keyed by the file's base name in lower case and the 0-based track.
using M3uSongInfos = std::map<std::pair<std::string, int>, M3uSongInfo>;

// Taken from the pack's song order, so that the tracks are numbered exactly
// as the engine numbers them (from 1, unless an entry naming a file of the
// pack says 0).
M3uSongInfos SongInfosOf(const std::vector<arcsnd::PlaylistEntry>& order);

std::string LowerBaseName(std::string_view path);
