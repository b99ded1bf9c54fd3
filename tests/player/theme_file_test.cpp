// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/theme_file.h"

#include <gtest/gtest.h>

namespace {

// Every field of ThemeValues that a case may look at, by name.
struct Field {
    const char* name;
    // Widens each field to int64_t, so colours, widths and on/off blends all compare the same way.
    int64_t (*get)(const ThemeValues&);
};

// One instantiation per member pointer gives each table row a plain function pointer.
template <auto Member>
int64_t Get(const ThemeValues& values) {
    return static_cast<int64_t>(values.*Member);
}

// Only the fields listed here are compared; any field left out goes unchecked.
const Field kFields[] = {
    {"MW_BGCOLOR", Get<&ThemeValues::MW_BGCOLOR>},
    {"MW_FRAMECOLOR", Get<&ThemeValues::MW_FRAMECOLOR>},
    {"LV_BGCOLOR", Get<&ThemeValues::LV_BGCOLOR>},
    {"LW_BGCOLOR", Get<&ThemeValues::LW_BGCOLOR>},
    {"TB_BGCOLOR", Get<&ThemeValues::TB_BGCOLOR>},
    {"TB_BORDERWIDTH", Get<&ThemeValues::TB_BORDERWIDTH>},
    {"IB_BORDERWIDTH", Get<&ThemeValues::IB_BORDERWIDTH>},
    {"DIGIT_WIDTH", Get<&ThemeValues::DIGIT_WIDTH>},
    {"COLON_WIDTH", Get<&ThemeValues::COLON_WIDTH>},
    {"DIGIT_BLEND", Get<&ThemeValues::DIGIT_BLEND>},
    {"SUBTRACT_BLEND", Get<&ThemeValues::SUBTRACT_BLEND>},
};

struct Change {
    const char* field;
    int64_t value;
};

struct ColorsCase {
    const char* name;
    const char* text;
    std::vector<Change> changes;  // fields that differ from the defaults
    int32_t bad_line;
};

const ColorsCase kColorsCases[] = {
    {"only MW_BGCOLOR: a white panel, the rest at defaults",
     "MW_BGCOLOR:=FFFFFF\r\n",
     {{"MW_BGCOLOR", 0xFFFFFF}},
     0},
    {"colours are read red lowest: A5CCDB is red DB",
     "LW_BGCOLOR:=0000DB\n",
     {{"LW_BGCOLOR", 0x0000DB}},
     0},
    {"a // comment changes nothing", "// TB_BGCOLOR:=000000\r\n", {}, 0},
    {"a leading blank is no comment", " TB_BGCOLOR:=000000\r\n", {{"TB_BGCOLOR", 0}}, 0},
    {"a lower-case key is ignored", "tb_bgcolor:=000000\r\n", {}, 0},
    {"12345G stops the load at its line, comments counted",
     "// a theme\r\nMW_BGCOLOR:=FFFFFF\r\n\r\n// boxes\r\nTB_BGCOLOR:=12345G\r\nLW_BGCOLOR:=0\r\n",
     {{"MW_BGCOLOR", 0xFFFFFF}},
     5},
    {"DIGIT_BLEND:=on switches the blend on", "DIGIT_BLEND:=on\r\n", {{"DIGIT_BLEND", 1}}, 0},
    {"DIGIT_BLEND := ON is not the key", "DIGIT_BLEND := ON\r\n", {}, 0},
    {"a blend value other than ON is off", "DIGIT_BLEND:=ON\r\nDIGIT_BLEND:=yes\r\n", {}, 0},
    {"values lose blanks and control characters at both ends",
     "MW_FRAMECOLOR :=  \t00ff00 \x01\r\nSUBTRACT_BLEND:= on\t\r\n",
     {{"MW_FRAMECOLOR", 0x00FF00}, {"SUBTRACT_BLEND", 1}},
     0},
    {"a key anywhere in the line counts; the first key of the table decides",
     "set MW_FRAMECOLOR and MW_BGCOLOR:=123456\r\n",
     {{"MW_BGCOLOR", 0x123456}},
     0},
    {"a key named twice takes its last value",
     "DIGIT_WIDTH:=14\r\nDIGIT_WIDTH:=15\r\n",
     {{"DIGIT_WIDTH", 15}},
     0},
    {"widths are decimal",
     "COLON_WIDTH:=6\nTB_BORDERWIDTH:=2\nIB_BORDERWIDTH:=0\n",
     {{"COLON_WIDTH", 6}, {"TB_BORDERWIDTH", 2}, {"IB_BORDERWIDTH", 0}},
     0},
    {"a hexadecimal width is not a number", "DIGIT_WIDTH:=1A\r\n", {}, 1},
    {"a digit width below 1 is refused",
     "DIGIT_WIDTH:=14\r\nDIGIT_WIDTH:=0\r\n",
     {{"DIGIT_WIDTH", 14}},
     2},
    {"a width beyond 255 is refused", "IB_BORDERWIDTH:=100000\r\n", {}, 1},
    {"an empty colour is refused", "LV_BGCOLOR:=\r\n", {}, 1},
    {"a colour of more than eight digits is refused", "LV_BGCOLOR:=1234567890\r\n", {}, 1},
    {"a key without := takes the line from its second character", "XMW_BGCOLOR\r\n", {}, 1},
};

TEST(ThemeFile, ReadsColorsIni) {
    for (const ColorsCase& c : kColorsCases) {
        SCOPED_TRACE(c.name);
        // Reads from bytes in memory, so every case runs without touching a file.
        const ThemeFileResult result = ReadThemeValues(QByteArray(c.text));
        EXPECT_EQ(c.bad_line, result.bad_line);
        // Each field is expected at its default unless the case lists a change for it.
        const ThemeValues defaults;
        for (const Field& field : kFields) {
            int64_t expected = field.get(defaults);
            for (const Change& change : c.changes)
                if (std::string_view(change.field) == field.name) expected = change.value;
            EXPECT_EQ(expected, field.get(result.values)) << field.name;
        }
    }
}

TEST(ThemeFile, OnlyPlainFolderNamesNameThemes) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"Amber", true}, {"Neon Grid", true}, {"..hidden..", true}, {"", false},
        {".", false},    {"..", false},       {"../Amber", false},  {"a/b", false},
        {"a\\b", false}, {"/etc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.plain, IsPlainFolderName(QString::fromUtf8(c.name)));
    }
}

}  // namespace
