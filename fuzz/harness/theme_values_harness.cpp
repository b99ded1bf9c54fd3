// SPDX-License-Identifier: GPL-3.0-or-later
// A theme's "colors.ini": the values read stay in their ranges, and the song
// number display composes with whatever widths and blending they give.
#include <QByteArray>
#include <QImage>

#include "fuzz_targets.h"
#include "player/digit_compose.h"
#include "player/theme_file.h"
#include "theme_harness_common.h"

namespace {

// 23 cells of 16 x 22, each a different shade.
QImage SampleDigitStrip() {
    // Each 16-pixel cell gets its own red level, the cell index times 11. For example, x 40 lies
    // in cell 2, red 22. Green follows the row, so each cell differs from its neighbours.
    QImage strip(23 * 16, 22, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) strip.setPixel(x, y, qRgb(x / 16 * 11, y * 9, x));
    }
    return strip;
}

// A colour is 24-bit RGB: 0xFFFFFF passes, 0x1000000 fails.
bool IsColour(uint32_t value) { return value <= 0xFFFFFF; }

// The range is inclusive from `low` to 255. Borders may be 0; digit and colon widths must be at
// least 1.
bool InRange(int32_t value, int32_t low) { return value >= low && value <= 255; }

}  // namespace

// Reads the values and checks the reported bad line, every colour and every width. Only a file
// with no bad line goes on to compose displays from those values.
std::string FuzzThemeValues(std::string_view input) {
    const QByteArray text(input.data(), static_cast<qsizetype>(input.size()));
    const ThemeFileResult read = ReadThemeValues(text);
    const ThemeValues& v = read.values;
    if (read.bad_line < 0 || read.bad_line > text.count('\n') + 1)
        return "bad line " + std::to_string(read.bad_line) + " is not a line of the file";
    for (const uint32_t colour : {v.MW_BGCOLOR, v.MW_FRAMECOLOR, v.LV_BORDERCOLOR, v.LV_BGCOLOR,
                                  v.TB_BORDERCOLOR, v.TB_BGCOLOR, v.TB_DESCCOLOR, v.TB_SONGCOLOR,
                                  v.IB_BORDERCOLOR, v.IB_BGCOLOR, v.IB_LABELCOLOR, v.IB_DESCCOLOR,
                                  v.LW_FONTCOLOR, v.LW_BGCOLOR, v.LW_PLAYINGCOLOR, v.LW_SELCOLOR}) {
        if (!IsColour(colour)) return "a colour beyond 24 bits: " + std::to_string(colour);
    }
    if (!InRange(v.TB_BORDERWIDTH, 0) || !InRange(v.IB_BORDERWIDTH, 0) ||
        !InRange(v.DIGIT_WIDTH, 1) || !InRange(v.COLON_WIDTH, 1))
        return "a width out of range";
    // The range checks above still ran for a file with a bad line. Only the composing is skipped.
    if (read.bad_line != 0) return {};  // the player keeps its previous theme

    TrackListColorsOf(v);
    // The strip is static, so it is built once per process rather than once per input.
    static const QImage strip = SampleDigitStrip();
    // Same size as the player's back picture, filled with the theme's main window colour.
    QImage background(377, 161, QImage::Format_RGB888);
    background.fill(PlatformColor(v.MW_BGCOLOR));
    DisplayTheme display;
    display.DIGIT_WIDTH = v.DIGIT_WIDTH;
    display.COLON_WIDTH = v.COLON_WIDTH;
    display.DIGIT_BLEND = v.DIGIT_BLEND;
    display.SUBTRACT_BLEND = v.SUBTRACT_BLEND;
    display.TB_BGCOLOR = v.TB_BGCOLOR;
    display.TB_SONGCOLOR = v.TB_SONGCOLOR;
    if (!ComposeSampleDisplays(background, strip, display)) return "a display of the wrong size";
    return {};
}
