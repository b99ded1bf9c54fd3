// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/theme_file.h"

#include <QList>

#include <limits>
#include <optional>

namespace {

// One key of the file and the field it sets: a colour, a width with its
// smallest sensible value, or a flag.
struct Key {
    const char* text;  // what the line must contain
    // Exactly one of colour, width and flag is set. The makers below leave the other two null, and
    // ReadThemeValues picks the parse by which one is non-null.
    uint32_t ThemeValues::*colour = nullptr;
    int32_t ThemeValues::*width = nullptr;
    // Used only by width keys. It is the smallest value accepted, with kMaxWidth as the largest.
    int32_t min_width = 0;
    bool ThemeValues::*flag = nullptr;
};

constexpr Key Colour(const char* text, uint32_t ThemeValues::*field) { return {text, field}; }
constexpr Key Width(const char* text, int32_t ThemeValues::*field, int32_t min_width) {
    return {text, nullptr, field, min_width};
}
constexpr Key Flag(const char* text, bool ThemeValues::*field) {
    return {text, nullptr, nullptr, 0, field};
}

// Widths beyond this make no sense on a panel a few hundred pixels wide.
constexpr int32_t kMaxWidth = 255;

// In the order the lines are searched: the first key a line contains decides.
// A digit cell narrower than a pixel would lay every glyph on one spot.
constexpr Key kKeys[] = {
    Colour("MW_BGCOLOR", &ThemeValues::MW_BGCOLOR),
    Colour("MW_FRAMECOLOR", &ThemeValues::MW_FRAMECOLOR),
    Colour("LV_BORDERCOLOR", &ThemeValues::LV_BORDERCOLOR),
    Colour("LV_BGCOLOR", &ThemeValues::LV_BGCOLOR),
    Colour("TB_BORDERCOLOR", &ThemeValues::TB_BORDERCOLOR),
    Width("TB_BORDERWIDTH", &ThemeValues::TB_BORDERWIDTH, 0),
    Colour("TB_BGCOLOR", &ThemeValues::TB_BGCOLOR),
    Colour("TB_DESCCOLOR", &ThemeValues::TB_DESCCOLOR),
    Colour("TB_SONGCOLOR", &ThemeValues::TB_SONGCOLOR),
    Colour("IB_BORDERCOLOR", &ThemeValues::IB_BORDERCOLOR),
    Width("IB_BORDERWIDTH", &ThemeValues::IB_BORDERWIDTH, 0),
    Colour("IB_BGCOLOR", &ThemeValues::IB_BGCOLOR),
    Colour("IB_LABELCOLOR", &ThemeValues::IB_LABELCOLOR),
    Colour("IB_DESCCOLOR", &ThemeValues::IB_DESCCOLOR),
    Colour("LW_FONTCOLOR", &ThemeValues::LW_FONTCOLOR),
    Colour("LW_BGCOLOR", &ThemeValues::LW_BGCOLOR),
    Colour("LW_PLAYINGCOLOR", &ThemeValues::LW_PLAYINGCOLOR),
    Colour("LW_SELCOLOR", &ThemeValues::LW_SELCOLOR),
    Width("DIGIT_WIDTH", &ThemeValues::DIGIT_WIDTH, 1),
    Width("COLON_WIDTH", &ThemeValues::COLON_WIDTH, 1),
    Flag("DIGIT_BLEND:=", &ThemeValues::DIGIT_BLEND),
    Flag("SUBTRACT_BLEND:=", &ThemeValues::SUBTRACT_BLEND),
};

// Blanks and control characters, as a value's ends lose them.
QByteArray Trimmed(const QByteArray& text) {
    // Every byte at or below the space character counts as blank, so tabs, CR and NUL are trimmed
    // too; "  1F\t" becomes "1F".
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.mid(begin, end - begin);
}

// One to eight hexadecimal digits; colours keep their low three bytes.
std::optional<uint32_t> HexValue(const QByteArray& text) {
    // An empty value such as "MW_BGCOLOR:=" is not a colour and makes the line bad.
    if (text.isEmpty()) return std::nullopt;
    // Digits accumulate in 64 bits so that a ninth digit past 32 bits is caught. "100000000" (nine
    // digits) is refused, while "FF123456" passes and keeps 0x123456.
    uint64_t value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Checked after each digit, value is at most 0xFFFFFFFF before the next multiply, so value
        // * 16 + 15 stays far inside 64 bits.
        if (value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    }
    return static_cast<uint32_t>(value & 0xFFFFFF);
}

std::optional<int32_t> DecimalValue(const QByteArray& text) {
    bool ok = false;
    // Text that is not a decimal int, including empty text or a number too large for int, fails
    // here. Range checks are left to the caller, so "-1" parses.
    const int value = text.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

// Aggregate initialisation follows TrackListColors' field order: the frame colour, then the list's
// four colours.
TrackListColors TrackListColorsOf(const ThemeValues& values) {
    return {values.MW_FRAMECOLOR, values.LW_FONTCOLOR, values.LW_BGCOLOR, values.LW_PLAYINGCOLOR,
            values.LW_SELCOLOR};
}

ThemeFileResult ReadThemeValues(const QByteArray& text) {
    ThemeFileResult result;
    // Splitting on '\n' leaves CRLF lines with a trailing '\r', which is chopped below.
    // line_number counts every line, comments and unknown lines included, so a reported line
    // matches the file.
    const QList<QByteArray> lines = text.split('\n');
    int32_t line_number = 0;
    for (QByteArray line : lines) {
        ++line_number;
        if (line.endsWith('\r')) line.chop(1);
        // Only "//" at the very start marks a comment; an indented one is still searched for keys.
        if (line.startsWith("//")) continue;
        const Key* key = nullptr;
        for (const Key& candidate : kKeys) {
            // Keys match anywhere in the line, and the first one in kKeys order wins. Lines with
            // no key are skipped without complaint.
            if (line.contains(candidate.text)) {
                key = &candidate;
                break;
            }
        }
        if (!key) continue;
        // The value is whatever follows the first ":=", with its ends trimmed; "DIGIT_WIDTH := 12
        // " gives 12.
        const qsizetype assign = line.indexOf(":=");
        const QByteArray value = Trimmed(assign < 0 ? line.mid(1) : line.mid(assign + 2));
        if (key->flag) {
            // A flag never fails: only "ON" in any case sets it, and "off", "1" or nothing clear
            // it.
            result.values.*key->flag = value.toUpper() == "ON";
            continue;
        }
        if (key->colour) {
            const std::optional<uint32_t> colour = HexValue(value);
            if (colour) {
                result.values.*key->colour = *colour;
                continue;
            }
        } else {
            const std::optional<int32_t> width = DecimalValue(value);
            // DIGIT_WIDTH 0 is refused (minimum 1), TB_BORDERWIDTH 0 is accepted, and 256 is
            // refused for every width.
            if (width && *width >= key->min_width && *width <= kMaxWidth) {
                result.values.*key->width = *width;
                continue;
            }
        }
        // Reading stops at the first bad value. Fields set by earlier lines stay in result.values,
        // and later lines are never read.
        result.bad_line = line_number;
        return result;
    }
    return result;
}

// Refuses any name that could lead out of the theme folder or end early: empty, ".", "..", either
// separator, or NUL. "../x" and "a\\b" both fail.
bool IsPlainFolderName(const QString& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\\') && !name.contains(QChar(0));
}

namespace {

QString Cancelled(const QString& theme) {
    return "Canceled loading the theme \"" + theme + "\".  ";
}

}  // namespace

QString MissingThemeFileMessage(const QString& theme) {
    return "Missing the theme file.\n\r" + Cancelled(theme);
}

QString BadThemeValueMessage(int32_t line, const QString& theme) {
    return "The color.ini file contains unconvertable color value in line " +
           QString::number(line) + ".  \n\r\n\r" + Cancelled(theme);
}

QString BadThemeBitmapMessage(const QString& file_name, BitmapFault fault, const QString& theme) {
    // There are only two faults here: anything other than NotFound reads as invalid.
    const char* what = fault == BitmapFault::NotFound ? " is not found.  " : " is invalid.  ";
    return "The bitmap file \"" + file_name + "\"" + what + "\n\r\n\r" + Cancelled(theme);
}
