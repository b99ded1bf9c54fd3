// SPDX-License-Identifier: GPL-3.0-or-later
#include "track_list_writer.h"

#include <zlib.h>

#include <cstdio>

namespace {

constexpr std::string_view kMarker =
    "// arcsnd-dat: written by the tool; once edited, it is kept: ";
constexpr std::string_view kLineEnd = "\r\n";
constexpr int32_t kShortestPlayTimeMs = 300;

uint32_t Checksum(std::string_view text) {
    return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0),
                                       reinterpret_cast<const Bytef*>(text.data()),
                                       static_cast<uInt>(text.size())));
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// A title the reader gives back as written: "<" and ">" as the entities it
// decodes, and neither a leading "//" (a hidden line) nor "$end" (the end of
// the songs) left in it.
std::string ListTitleText(std::string title, int song) {
    if (title.empty()) title = "Track " + std::to_string(song);
    ReplaceAll(title, "<", "&lt;");
    ReplaceAll(title, ">", "&gt;");
    ReplaceAll(title, "$end", "$ end");
    if (title.starts_with("//")) title.insert(1, " ");
    return title;
}

}  // namespace

std::string ListPlayTimeText(int32_t play_time_ms) {
    if (play_time_ms < kShortestPlayTimeMs) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%02d", play_time_ms / 60000, play_time_ms / 1000 % 60,
                  play_time_ms % 1000 / 10);
    return text;
}

std::string FormatTrackList(const Pack& pack, ListLanguage language) {
    const bool japanese = language == ListLanguage::Japanese;
    const std::string& game = japanese && !pack.description_japanese.empty()
                                  ? pack.description_japanese
                                  : pack.description;
    std::string body;
    body += "// " + game;
    body += kLineEnd;
    body += "$main";
    body += kLineEnd;
    for (size_t i = 0; i < pack.songs.size(); ++i) {
        const PackSong& song = pack.songs[i];
        const int number = static_cast<int>(i) + 1;
        const std::string& title =
            japanese && !song.title_japanese.empty() ? song.title_japanese : song.title;
        body += "#" + std::to_string(number) + " " + ListTitleText(title, number);
        if (const std::string time = ListPlayTimeText(song.play_time_ms); !time.empty()) {
            body += " <" + time + ">";
        }
        body += kLineEnd;
    }
    body += "$end";
    body += kLineEnd;

    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08x", Checksum(body));
    return std::string(kMarker) + checksum + std::string(kLineEnd) + body;
}

bool IsUnchangedToolList(std::string_view existing) {
    if (!existing.starts_with(kMarker)) return false;
    const size_t line_end = existing.find(kLineEnd);
    if (line_end == std::string_view::npos) return false;
    const std::string_view checksum = existing.substr(kMarker.size(), line_end - kMarker.size());
    char expected[9];
    std::snprintf(expected, sizeof expected, "%08x",
                  Checksum(existing.substr(line_end + kLineEnd.size())));
    return checksum == expected;
}
