// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/pack_songs.h"

#include <map>

#include "pack/playlist_order.h"

namespace arcsnd {

PackSongList ListPackSongs(std::span<const std::string> file_names,
                           std::optional<std::string_view> m3u_text,
                           const TrackCounter& count_tracks) {
    PackSongList list;
    std::map<std::string, int32_t> tracks_of_file;  // -1: nothing plays it
    for (const PlaylistEntry& entry : PlaylistOrder(file_names, m3u_text)) {
        auto known = tracks_of_file.find(entry.file_name);
        if (known == tracks_of_file.end()) {
            std::string reason;
            const std::optional<int32_t> count = count_tracks(entry.file_name, &reason);
            if (!count) list.left_out.push_back({entry.file_name, reason});
            known = tracks_of_file.emplace(entry.file_name, count.value_or(-1)).first;
        }
        const int32_t tracks = known->second;
        if (entry.track) {
            if (*entry.track < tracks) list.songs.push_back({entry.file_name, *entry.track});
            continue;
        }
        for (int32_t track = 0; track < tracks; ++track) {
            list.songs.push_back({entry.file_name, track});
        }
    }
    return list;
}

}  // namespace arcsnd
