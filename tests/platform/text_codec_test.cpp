// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace {

// Valid UTF-8 is taken as UTF-8 before the language's code page is tried: CP932 for JP, GBK for CN
// and windows-1252 for EN. The cut-off case falls back because its last lead byte has no
// continuation byte. The bytes 82 A0 read as a kana in CP932 but as a low quote and a no-break
// space in windows-1252.
TEST(TextCodec, DecodesUtf8OrTheLanguagesCodePage) {
    struct Case {
        const char* name;
        std::string bytes;
        Language language;
        std::string utf8;  // expected text
    };
    const Case cases[] = {
        {"UTF-8 wins over every code page", "caf\xC3\xA9 \xE2\x99\xAA", Language::JP, "café ♪"},
        {"UTF-8 in an EN list", "\xE6\x97\xA5\xE6\x9C\xAC", Language::EN, "日本"},
        {"CP932 music note", "\x81\xF4", Language::JP, "♪"},
        {"CP932 katakana", "\x83\x65\x83\x58\x83\x67", Language::JP, "テスト"},
        {"CP932 NEC extension absent from strict Shift-JIS", "\x87\x40", Language::JP, "①"},
        {"GBK", "\xC4\xE3\xBA\xC3", Language::CN, "你好"},
        {"GBK beyond GB2312", "\x81\x40", Language::CN, "丂"},
        {"windows-1252 euro and quotes", "\x80 \x93x\x94 \xE9", Language::EN, "€ “x” é"},
        {"UTF-8 cut off at the end is not UTF-8", "caf\xC3", Language::EN, "cafÃ"},
        {"the same bytes in another language", "\x82\xA0", Language::JP, "あ"},
        {"the same bytes in EN", "\x82\xA0", Language::EN, "‚\xC2\xA0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.utf8, DecodeText(c.bytes, c.language).toStdString());
    }
}

// Text that fits the code page is encoded there. Otherwise the whole string is written as UTF-8,
// even the euro sign that windows-1252 could hold.
TEST(TextCodec, EncodesToTheCodePageOrFallsBackToUtf8) {
    EXPECT_EQ("\x81\xF4\x83\x65\x83\x58\x83\x67",
              EncodeText(QString::fromUtf8("♪テスト"), Language::JP));
    EXPECT_EQ("\xC4\xE3\xBA\xC3", EncodeText(QString::fromUtf8("你好"), Language::CN));
    EXPECT_EQ("\x80", EncodeText(QString::fromUtf8("€"), Language::EN));
    // windows-1252 has no kanji: the text survives as UTF-8.
    const QString kanji = QString::fromUtf8("日本 €");
    EXPECT_EQ("\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC", EncodeText(kanji, Language::EN));
    // The round trip works because decoding tries UTF-8 first.
    EXPECT_EQ(kanji, DecodeText(EncodeText(kanji, Language::EN), Language::EN));
}

}  // namespace
