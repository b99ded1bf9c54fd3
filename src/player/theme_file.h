// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// A theme's colours and digit metrics as "colors.ini" gives them, with the
// built-in theme's values as defaults. Colours are platform colour values:
// red in the lowest byte, then green, then blue.
struct ThemeValues {
    uint32_t MW_BGCOLOR = 0xA5CCDB;
    uint32_t MW_FRAMECOLOR = 0xA0A0A0;
    uint32_t LV_BORDERCOLOR = 0x000000;
    uint32_t LV_BGCOLOR = 0x687D86;
    uint32_t TB_BORDERCOLOR = 0x394449;
    int32_t TB_BORDERWIDTH = 1;
    uint32_t TB_BGCOLOR = 0x91B0BD;
    uint32_t TB_DESCCOLOR = 0x394449;
    uint32_t TB_SONGCOLOR = 0x394449;
    uint32_t IB_BORDERCOLOR = 0x394449;
    int32_t IB_BORDERWIDTH = 1;
    uint32_t IB_BGCOLOR = 0x687D86;
    uint32_t IB_LABELCOLOR = 0xB2D4E1;
    uint32_t IB_DESCCOLOR = 0xB2D4E1;
    uint32_t LW_FONTCOLOR = 0x394449;
    uint32_t LW_BGCOLOR = 0xA5CCDB;
    uint32_t LW_PLAYINGCOLOR = 0x553D28;
    uint32_t LW_SELCOLOR = 0x91B0BD;
    int32_t DIGIT_WIDTH = 16;
    int32_t COLON_WIDTH = 8;
    bool DIGIT_BLEND = false;
    bool SUBTRACT_BLEND = false;
};

// What the track list window takes from a theme.
struct TrackListColors {
    uint32_t MW_FRAMECOLOR = 0xA0A0A0;  // its list_frame_
    uint32_t LW_FONTCOLOR = 0x394449;   // text of track_view_
    uint32_t LW_BGCOLOR = 0xA5CCDB;     // background of track_view_
    uint32_t LW_PLAYINGCOLOR = 0x553D28;
    uint32_t LW_SELCOLOR = 0x91B0BD;
};

TrackListColors TrackListColorsOf(const ThemeValues& values);

struct ThemeFileResult {
    ThemeValues values;
    // Line (counted from 1, comments included) of the first value that could
    // not be converted; 0 when every value was read. The values then hold
    // what the lines before it set.
    int32_t bad_line = 0;
};

// Reads the text of a "colors.ini": a line beginning with "//" is a comment;
// any other line is searched, case-sensitively and anywhere in the line, for
// the keys in the order of ThemeValues, and the first key found takes the
// trimmed text after the line's first ":=" (without one, the text from the
// line's second character). Colours are hexadecimal, widths decimal; the
// two blend keys count only when ":=" follows the key directly and are on
// exactly for "ON" in any case. Lines end with LF or CR LF.
ThemeFileResult ReadThemeValues(const QByteArray& text);

// A theme name names a folder directly under "theme": not empty, no path
// separator, not "." or "..".
bool IsPlainFolderName(const QString& name);

// The messages of a failed theme load; their caption is kThemeErrorCaption.
inline constexpr char kThemeErrorCaption[] = "Theme Load Error";
QString MissingThemeFileMessage(const QString& theme);
QString BadThemeValueMessage(int32_t line, const QString& theme);
enum class BitmapFault {
    NotFound,
    Invalid,
};
QString BadThemeBitmapMessage(const QString& file_name, BitmapFault fault, const QString& theme);
