#include "legacy_text.h"

#include <algorithm>

#include "legacy_text_table.h"

namespace {

// Reads one UTF-8 sequence at `pos`; 0xFFFFFFFF for a broken one.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFFFFFF;
    }
    if (pos + extra >= text.size()) {
        pos = text.size();
        return 0xFFFFFFFF;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            pos += i;
            return 0xFFFFFFFF;
        }
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return code;
}

uint16_t KanaCode(char32_t c, LegacyCharset charset) {
    const bool hiragana = c >= 0x3041 && c <= 0x3093;
    const bool katakana = c >= 0x30A1 && c <= 0x30F6;
    if (charset == LegacyCharset::kGb2312) {
        if (hiragana) return static_cast<uint16_t>(0xA4A1 + (c - 0x3041));
        if (katakana) return static_cast<uint16_t>(0xA5A1 + (c - 0x30A1));
        return 0;
    }
    if (hiragana) return static_cast<uint16_t>(0x829F + (c - 0x3041));
    if (katakana) {
        // Shift-JIS skips 0x7F as a second byte.
        const unsigned code = 0x8340 + (c - 0x30A1);
        return static_cast<uint16_t>(code >= 0x837F ? code + 1 : code);
    }
    return 0;
}

uint16_t TableCode(char32_t c, LegacyCharset charset) {
    const auto* end = kLegacyCodes + kLegacyCodeCount;
    const auto* it = std::lower_bound(
        kLegacyCodes, end, c,
        [](const LegacyCode& entry, char32_t key) { return entry.code_point < key; });
    if (it == end || it->code_point != c) return 0;
    return charset == LegacyCharset::kShiftJis ? it->shift_jis : it->gb2312;
}

}  // namespace

std::optional<std::string> EncodeLegacy(std::string_view utf8, LegacyCharset charset) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = NextCodePoint(utf8, pos);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        uint16_t code = KanaCode(c, charset);
        if (code == 0) code = TableCode(c, charset);
        if (code == 0) return std::nullopt;
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    }
    return out;
}
