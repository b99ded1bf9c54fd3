// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The order of a pack's songs: its .m3u playlist when it has one, else the
// music files by name.
namespace arcsnd {

struct PlaylistEntry {
    std::string file_name;  // as the pack names it
    // The file's track (0-based) for an extended entry ("game.nsf::NSF,3,...");
    // nullopt for all of the file's tracks in order.
    std::optional<int> track;
    // An extended entry's title and time ("1:30", "0:05.5"), for track lists.
    std::string title;
    std::optional<int32_t> length_ms;
};

// `file_names` are the pack's files (any kind, with folders as stored);
// `m3u_text` the pack's playlist, when it has one. The playlist's entries
// that name a music file of the pack come first, in its order; unknown
// entries are skipped; music files it never names follow by name. Without a
// playlist (or one naming nothing) it is the music files by name.
std::vector<PlaylistEntry> PlaylistOrder(std::span<const std::string> file_names,
                                         std::optional<std::string_view> m3u_text);

// The pack's playlist file, if any: the first .m3u by name.
std::optional<std::string> FindPlaylistFile(std::span<const std::string> file_names);

// Case-insensitive, numbers by value: "2 b" < "10 a".
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace arcsnd
