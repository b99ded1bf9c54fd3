// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag_text.h"

#include <cctype>
#include <cstdint>

namespace {

void AppendCodePoint(std::string& out, uint32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t length = 0;
        uint32_t code_point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code_point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code_point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code_point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code_point = (code_point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code_point < kSmallest[length] || code_point > 0x10FFFF ||
            (code_point >= 0xD800 && code_point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string CleanTagText(std::string_view raw) {
    std::string text;
    if (IsValidUtf8(raw)) {
        text.assign(raw);
    } else {
        for (const char c : raw) AppendCodePoint(text, static_cast<uint8_t>(c));
    }
    for (char& c : text) {
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return std::string(TrimBlanks(text, " "));
}

std::string YearIn(std::string_view text) {
    for (size_t i = 0; i + 4 <= text.size(); ++i) {
        const std::string_view four = text.substr(i, 4);
        const bool digits =
            IsDigit(four[0]) && IsDigit(four[1]) && IsDigit(four[2]) && IsDigit(four[3]);
        const bool alone =
            (i == 0 || !IsDigit(text[i - 1])) && (i + 4 == text.size() || !IsDigit(text[i + 4]));
        if (digits && alone && (four.starts_with("19") || four.starts_with("20"))) {
            return std::string(four);
        }
    }
    return {};
}

std::string MakerIn(std::string_view copyright) {
    std::string text(copyright);
    const std::string year = YearIn(text);
    if (!year.empty()) text.erase(text.find(year), year.size());
    for (const std::string_view mark : {"(C)", "(c)", "\xC2\xA9", "Copyright", "copyright"}) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.erase(at, mark.size());
        }
    }
    // What is left of a date ("1991/06/23") names nobody.
    const std::string maker(TrimBlanks(text, " ,.-/"));
    for (const char c : maker) {
        if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<uint8_t>(c) >= 0x80) {
            return maker;
        }
    }
    return {};
}
