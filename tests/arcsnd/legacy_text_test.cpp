// SPDX-License-Identifier: GPL-3.0-or-later
#include "legacy_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct EncodeCase {
    const char* utf8;
    LegacyCharset charset;
    std::optional<std::string> bytes;
};

// The codes a Japanese and a Chinese Windows write; nullopt where the code
// page has no code for a character or the text is not UTF-8.
TEST(LegacyText, EncodesAsTheCodePageDoesAndRefusesWhatItCannotWrite) {
    const EncodeCase cases[] = {
        {"", LegacyCharset::kShiftJis, ""},
        {"Song 1\r\n", LegacyCharset::kShiftJis, "Song 1\r\n"},
        {"\\~", LegacyCharset::kShiftJis, "\\~"},
        {"あンー", LegacyCharset::kShiftJis, "\x82\xA0\x83\x93\x81\x5B"},
        {"ミ", LegacyCharset::kShiftJis, "\x83\x7E"},
        {"ム", LegacyCharset::kShiftJis, "\x83\x80"},  // past the skipped 0x7F
        {"♪星", LegacyCharset::kShiftJis, "\x81\xF4\x90\xAF"},
        {"两", LegacyCharset::kShiftJis, std::nullopt},
        {"星之歌・あ", LegacyCharset::kGb2312, "\xD0\xC7\xD6\xAE\xB8\xE8\xA1\xA4\xA4\xA2"},
        {"♪", LegacyCharset::kGb2312, std::nullopt},
        {"時", LegacyCharset::kGb2312, std::nullopt},  // GBK only
        {"ab\xE3\x81", LegacyCharset::kShiftJis, std::nullopt},
        {"\xFF", LegacyCharset::kGb2312, std::nullopt},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(c.bytes, EncodeLegacy(c.utf8, c.charset)) << c.utf8;
    }
}

}  // namespace
