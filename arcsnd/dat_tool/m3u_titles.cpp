// SPDX-License-Identifier: GPL-3.0-or-later
#include "m3u_titles.h"

#include <cctype>

std::string LowerBaseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    std::string base(slash == std::string_view::npos ? path : path.substr(slash + 1));
    for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return base;
}

M3uSongInfos SongInfosOf(const std::vector<arcsnd::PlaylistEntry>& order) {
    M3uSongInfos infos;
    for (const arcsnd::PlaylistEntry& entry : order) {
        if (!entry.track || (entry.title.empty() && !entry.length_ms)) continue;
        infos.emplace(std::make_pair(LowerBaseName(entry.file_name), *entry.track),
                      M3uSongInfo{entry.title, entry.length_ms.value_or(0)});
    }
    return infos;
}
