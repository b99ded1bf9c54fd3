// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/playlist_order.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "pack/music_format.h"

namespace arcsnd {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view BaseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

struct M3uLine {
    std::string_view file;
    std::optional<long> number;  // as written; the base is settled per playlist
    std::string title;
    std::optional<int32_t> length_ms;
};

// The fields after "::", split at commas; "\," is a comma inside a field.
std::vector<std::string> SplitFields(std::string_view text) {
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == ',') {
            fields.back() += ',';
            ++i;
        } else if (text[i] == ',') {
            fields.emplace_back();
        } else {
            fields.back() += text[i];
        }
    }
    return fields;
}

std::optional<long> ParseNumber(std::string_view number) {
    number = Trim(number);
    int base = 10;
    if (!number.empty() && number.front() == '$') {
        base = 16;
        number.remove_prefix(1);
    }
    if (number.empty() || number.size() > 6) return std::nullopt;
    long value = 0;
    for (char c : number) {
        const int digit = IsDigit(c) ? c - '0'
                          : (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
                              ? Lower(c) - 'a' + 10
                              : -1;
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

// "[[h:]m:]s[.fraction]" in milliseconds.
std::optional<int32_t> ParseTime(std::string_view text) {
    text = Trim(text);
    if (text.empty() || text.size() > 12) return std::nullopt;  // no overflow below
    int64_t seconds = 0;
    int64_t part = 0;
    bool digits = false;
    size_t at = 0;
    for (; at < text.size() && text[at] != '.'; ++at) {
        if (text[at] == ':') {
            if (!digits) return std::nullopt;
            seconds = (seconds + part) * 60;
            part = 0;
            digits = false;
        } else if (IsDigit(text[at])) {
            part = part * 10 + (text[at] - '0');
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    int64_t ms = (seconds + part) * 1000;
    int64_t scale = 100;
    for (++at; at < text.size() && scale > 0; ++at, scale /= 10) {
        if (!IsDigit(text[at])) return std::nullopt;
        ms += (text[at] - '0') * scale;
    }
    if (ms <= 0 || ms > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(ms);
}

// "file.nsf::NSF,3,Title,1:30,..." or "file.vgz". The number may be hex ("$0A").
std::optional<M3uLine> ParseM3uLine(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return std::nullopt;
    const size_t marker = line.find("::");
    if (marker == std::string_view::npos) return M3uLine{line, std::nullopt, {}, std::nullopt};
    M3uLine parsed{Trim(line.substr(0, marker)), std::nullopt, {}, std::nullopt};
    const std::vector<std::string> fields = SplitFields(line.substr(marker + 2));
    if (fields.size() < 2) return parsed;
    parsed.number = ParseNumber(fields[1]);
    if (!parsed.number) return std::nullopt;  // a damaged number: skip the entry
    if (fields.size() > 2) parsed.title = std::string(Trim(fields[2]));
    if (fields.size() > 3) parsed.length_ms = ParseTime(fields[3]);
    return parsed;
}

std::vector<std::string> MusicFilesByName(std::span<const std::string> file_names) {
    std::vector<std::string> music;
    for (const std::string& name : file_names) {
        if (MusicFormatFromFileName(name)) music.push_back(name);
    }
    std::stable_sort(music.begin(), music.end(), NaturalLess);
    return music;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const size_t a_start = i;
            const size_t b_start = j;
            while (i < a.size() && IsDigit(a[i])) ++i;
            while (j < b.size() && IsDigit(b[j])) ++j;
            std::string_view a_digits = a.substr(a_start, i - a_start);
            std::string_view b_digits = b.substr(b_start, j - b_start);
            const size_t a_zeros = std::min(a_digits.find_first_not_of('0'), a_digits.size());
            const size_t b_zeros = std::min(b_digits.find_first_not_of('0'), b_digits.size());
            a_digits.remove_prefix(a_zeros);
            b_digits.remove_prefix(b_zeros);
            if (a_digits.size() != b_digits.size()) return a_digits.size() < b_digits.size();
            if (a_digits != b_digits) return a_digits < b_digits;
            continue;
        }
        const char x = Lower(a[i++]);
        const char y = Lower(b[j++]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    return a < b;  // equal but for case or leading zeros: a stable, total order
}

std::optional<std::string> FindPlaylistFile(std::span<const std::string> file_names) {
    std::optional<std::string> found;
    for (const std::string& name : file_names) {
        const std::string_view base = BaseName(name);
        if (base.size() > 4 && SameNameIgnoringCase(base.substr(base.size() - 4), ".m3u") &&
            (!found || NaturalLess(name, *found))) {
            found = name;
        }
    }
    return found;
}

std::vector<PlaylistEntry> PlaylistOrder(std::span<const std::string> file_names,
                                         std::optional<std::string_view> m3u_text) {
    const std::vector<std::string> music = MusicFilesByName(file_names);
    struct Listed {
        const std::string* name;
        std::optional<long> number;
        std::string title;
        std::optional<int32_t> length_ms;
    };
    std::vector<Listed> listed;
    bool any_zero = false;
    if (m3u_text) {
        std::string_view text = *m3u_text;
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        while (!text.empty()) {
            const size_t newline = text.find('\n');
            const std::string_view line = text.substr(0, newline);
            text =
                newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
            const auto parsed = ParseM3uLine(line);
            if (!parsed) continue;
            const std::string_view wanted = BaseName(parsed->file);
            const auto match =
                std::find_if(music.begin(), music.end(), [&](const std::string& name) {
                    return SameNameIgnoringCase(BaseName(name), wanted);
                });
            if (match == music.end()) continue;
            if (parsed->number && *parsed->number == 0) any_zero = true;
            listed.push_back({&*match, parsed->number, parsed->title, parsed->length_ms});
        }
    }
    // Playlists number tracks from 1, but some from 0: one 0 settles it.
    std::vector<PlaylistEntry> order;
    for (const Listed& entry : listed) {
        std::optional<int> track;
        const auto format = MusicFormatFromFileName(*entry.name);
        if (entry.number && HoldsSeveralTracks(*format)) {
            const long index = any_zero ? *entry.number : *entry.number - 1;
            if (index < 0) continue;
            track = static_cast<int>(index);
        }
        order.push_back({*entry.name, track, entry.title, entry.length_ms});
    }
    for (const std::string& name : music) {
        const bool named = std::any_of(listed.begin(), listed.end(),
                                       [&](const Listed& entry) { return *entry.name == name; });
        if (!named) order.push_back({name, std::nullopt, {}, std::nullopt});
    }
    return order;
}

}  // namespace arcsnd
