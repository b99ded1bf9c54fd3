// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm/gd3_tags.h"

#include <algorithm>
#include <array>

namespace arcsnd::vgm {

namespace {

constexpr uint32_t kGd3Header = 12;  // "Gd3 ", version, length

uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void AppendUtf8(std::string& out, uint32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

}  // namespace

std::string Utf16LeToUtf8(const uint8_t* data, size_t unit_count) {
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string out;
    for (size_t i = 0; i < unit_count; ++i) {
        const uint32_t unit = data[2 * i] | (data[2 * i + 1] << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < unit_count) {
            const uint32_t low = data[2 * i + 2] | (data[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
    }
    return out;
}

std::optional<Gd3Tags> ParseGd3Tags(const uint8_t* data, size_t size, size_t offset,
                                    std::string& error) {
    if (offset > size || size - offset < kGd3Header) {
        error = "the GD3 tags lie beyond the end of the file";
        return std::nullopt;
    }
    const uint8_t* block = data + offset;
    if (ReadLe32(block) != 0x20336447) {  // "Gd3 "
        error = "the GD3 tags have no \"Gd3 \" mark";
        return std::nullopt;
    }
    // A block whose length runs past the file (a cut rip) is read as far as
    // it goes, so that its title is not lost.
    const size_t length = std::min<size_t>(ReadLe32(block + 8), size - offset - kGd3Header);
    Gd3Tags tags;
    const std::array<std::string*, 11> fields = {&tags.track_name,   &tags.track_name_japanese,
                                                 &tags.game_name,    &tags.game_name_japanese,
                                                 &tags.system_name,  &tags.system_name_japanese,
                                                 &tags.author,       &tags.author_japanese,
                                                 &tags.release_date, &tags.ripped_by,
                                                 &tags.notes};
    const uint8_t* text = block + kGd3Header;
    const size_t unit_count = length / 2;
    size_t start = 0;
    size_t field = 0;
    for (size_t i = 0; i < unit_count && field < fields.size(); ++i) {
        if (text[2 * i] != 0 || text[2 * i + 1] != 0) continue;
        *fields[field++] = Utf16LeToUtf8(text + 2 * start, i - start);
        start = i + 1;
    }
    if (field < fields.size() && start < unit_count) {
        *fields[field] = Utf16LeToUtf8(text + 2 * start, unit_count - start);
    }
    return tags;
}

}  // namespace arcsnd::vgm
