// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_themes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "bitmap24.h"
#include "file_output.h"
#include "theme_glyphs.h"

namespace {

// The player panel as the background picture sees it: boxes in the
// picture's own coordinates (the picture sits at 30, 12 in the panel).
struct Box {
    // A rectangle in back.bmp pixels: left, top, width, height.
    int x, y, w, h;
};
// Every box lies inside the 377 x 161 picture; e.g. kTitleBox covers x 38 to 370 and y 37 to 78.
constexpr Box kLevelBox{5, 4, 29, 151};
constexpr Box kTitleBox{38, 37, 333, 42};
constexpr Box kInfoBox{38, 83, 333, 72};
constexpr Box kDigitWindow{43, 5, 241, 28};  // around the song-number display
constexpr Box kIconTray{285, 3, 83, 33};     // under the three toggle images
constexpr int kBackWidth = 377;
constexpr int kBackHeight = 161;

// One colors.ini key and the colour written for it.
struct ColourKey {
    const char* key;
    Rgb colour;
};

// Holds all one theme needs: the colors.ini content plus the looks that Build turns into
// digits.bmp, level.bmp and icons.bmp.
struct ThemeSpec {
    std::string folder;
    std::vector<std::string> notes;  // comment lines heading colors.ini
    std::vector<ColourKey> colours;
    std::vector<std::pair<std::string, std::string>> extra_keys;  // key, value as written
    // The same two widths go into colors.ini and into DrawDigitStrip, so the declared cell widths
    // match the drawn strip.
    int digit_width;
    int colon_width;
    DigitLook digits;
    LevelLook level;
    IconLook icons;
};

// colors.ini writes colours blue first: BBGGRR.
std::string ColourValue(Rgb c) {
    // Six hex digits and the terminator fit in 8 chars; e.g. Rgb{30, 22, 16} becomes "10161E".
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.b, c.g, c.r);
    return text;
}

// Output order: notes as comments, the format note, a blank line, one KEY:=BBGGRR per colour, a
// blank line, the two width keys, then the extra keys as written, joined with CR LF.
std::string ColorsIni(const ThemeSpec& spec) {
    std::vector<std::string> lines;
    for (const std::string& note : spec.notes) lines.push_back("// " + note);
    lines.push_back("// Colours are hexadecimal BBGGRR.");
    lines.push_back("");
    for (const ColourKey& entry : spec.colours) {
        lines.push_back(std::string(entry.key) + ":=" + ColourValue(entry.colour));
    }
    lines.push_back("");
    lines.push_back("DIGIT_WIDTH:=" + std::to_string(spec.digit_width));
    lines.push_back("COLON_WIDTH:=" + std::to_string(spec.colon_width));
    for (const auto& [key, value] : spec.extra_keys) lines.push_back(key + ":=" + value);
    return JoinCrLf(lines);
}

// Shrinks the box by inset on every side, clamps the point into the inner rectangle lying radius
// in from those edges, and counts it inside when its distance to the clamped point is at most
// radius; only near corners does this distance curve.
bool InRoundedBox(const Box& box, double inset, double radius, double x, double y) {
    const double left = box.x + inset, top = box.y + inset;
    const double right = box.x + box.w - inset, bottom = box.y + box.h - inset;
    // Points outside the inset rectangle are rejected before the corner test.
    if (x < left || x > right || y < top || y > bottom) return false;
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return std::hypot(x - cx, y - cy) <= radius;
}

// Draws the border colour over the whole rounded box, then the fill inset by one pixel with a
// radius one smaller, leaving a one-pixel antialiased border.
void DrawBox(Bitmap24& picture, const Box& box, Rgb border, Rgb fill) {
    constexpr double kRadius = 3.5;
    DrawShape(picture, box.x, box.y, box.x + box.w, box.y + box.h, border,
              [&](double x, double y) { return InRoundedBox(box, 0, kRadius, x, y); });
    DrawShape(picture, box.x, box.y, box.x + box.w, box.y + box.h, fill,
              [&](double x, double y) { return InRoundedBox(box, 1, kRadius - 1, x, y); });
}

// One set of colours feeds both DrawNeonBack and the Neon Grid colors.ini, so the drawn boxes and
// the written box colours agree.
struct NeonColours {
    Rgb sky_top{14, 10, 38};
    Rgb sky_bottom{34, 8, 54};
    Rgb grid{70, 34, 130};
    Rgb cyan{0, 190, 230};
    Rgb magenta{220, 50, 200};
    Rgb level_fill{6, 6, 22};
    Rgb title_fill{24, 10, 48};
    Rgb info_fill{14, 10, 38};
    Rgb digit_fill{4, 6, 20};
    Rgb tray_fill{18, 14, 46};
    Rgb tray_border{96, 44, 150};
};

Bitmap24 DrawNeonBack(const NeonColours& c) {
    Bitmap24 picture(kBackWidth, kBackHeight, c.sky_top);
    for (int y = 0; y < kBackHeight; ++y) {
        // Vertical gradient: row 0 gets sky_top and the last row sky_bottom.
        const Rgb row = Mix(c.sky_top, c.sky_bottom, y / double(kBackHeight - 1));
        for (int x = 0; x < kBackWidth; ++x) {
            // A grid that brightens toward the bottom like a horizon floor.
            const bool line = x % 16 == 0 || y % 16 == 0;
            // Grid strength rises from 0.25 at the top to nearly 0.75 at the bottom; e.g. at y 80,
            // 0.25 + 0.5 * 80 / 161 gives about 0.50.
            picture.Set(x, y, line ? Mix(row, c.grid, 0.25 + 0.5 * y / kBackHeight) : row);
        }
    }
    // Boxes go on after the background so they cover the grid.
    DrawBox(picture, kLevelBox, c.cyan, c.level_fill);
    DrawBox(picture, kTitleBox, c.magenta, c.title_fill);
    DrawBox(picture, kInfoBox, c.cyan, c.info_fill);
    // The digit window border sits halfway between cyan and the digit fill.
    DrawBox(picture, kDigitWindow, Mix(c.cyan, c.digit_fill, 0.5), c.digit_fill);
    DrawBox(picture, kIconTray, c.tray_border, c.tray_fill);
    return picture;
}

// No back.bmp for this theme; the digit and icon looks start from the same background colour as
// MW_BGCOLOR.
ThemeSpec Amber() {
    const Rgb background{30, 22, 16};
    ThemeSpec spec{
        "Amber",
        {"Amber: warm glow on dark wood. Glyphs are copied as they are."},
        {
            {"MW_BGCOLOR", background},
            {"MW_FRAMECOLOR", {70, 52, 36}},
            {"LV_BORDERCOLOR", {120, 84, 30}},
            {"LV_BGCOLOR", {20, 14, 10}},
            {"TB_BORDERCOLOR", {150, 100, 30}},
            {"TB_BGCOLOR", {44, 32, 22}},
            {"TB_DESCCOLOR", {255, 190, 80}},
            {"TB_SONGCOLOR", {255, 160, 40}},
            {"IB_BORDERCOLOR", {150, 100, 30}},
            {"IB_BGCOLOR", {40, 29, 20}},
            {"IB_LABELCOLOR", {200, 140, 60}},
            {"IB_DESCCOLOR", {255, 205, 130}},
            {"LW_FONTCOLOR", {255, 180, 70}},
            {"LW_BGCOLOR", {24, 18, 13}},
            {"LW_PLAYINGCOLOR", {255, 240, 200}},
            {"LW_SELCOLOR", {90, 60, 25}},
        },
        {{"TB_BORDERWIDTH", "1"}, {"IB_BORDERWIDTH", "2"}, {"DIGIT_BLEND", "OFF"}},
        16,
        8,
        {background, {255, 176, 40}, {62, 42, 22}, 0.25, 0.08},
        {{20, 14, 10},
         {48, 34, 20},
         {150, 90, 10},
         {235, 160, 30},
         {255, 214, 90},
         {255, 60, 30},
         {255, 232, 160}},
        {background, {255, 176, 40}, {96, 68, 38}},
    };
    return spec;
}

// Box colours come from NeonColours so colors.ini matches the picture; the digit look starts from
// black.
ThemeSpec NeonGrid(const NeonColours& c) {
    ThemeSpec spec{
        "Neon Grid",
        {"Neon Grid: back.bmp draws the whole panel, boxes included.",
         "Digits are added onto the picture (DIGIT_BLEND), so their black is clear."},
        {
            {"MW_BGCOLOR", c.sky_top},
            {"MW_FRAMECOLOR", {40, 20, 70}},
            {"LV_BORDERCOLOR", c.cyan},
            {"LV_BGCOLOR", c.level_fill},
            {"TB_BORDERCOLOR", c.magenta},
            {"TB_BGCOLOR", c.title_fill},
            {"TB_DESCCOLOR", {255, 130, 235}},
            {"TB_SONGCOLOR", {130, 235, 255}},
            {"IB_BORDERCOLOR", c.cyan},
            {"IB_BGCOLOR", c.info_fill},
            {"IB_LABELCOLOR", {150, 120, 230}},
            {"IB_DESCCOLOR", {200, 240, 255}},
            {"LW_FONTCOLOR", {150, 220, 255}},
            {"LW_BGCOLOR", {10, 8, 28}},
            {"LW_PLAYINGCOLOR", {255, 90, 220}},
            {"LW_SELCOLOR", {44, 30, 96}},
        },
        {{"DIGIT_BLEND", "ON"}},
        15,
        7,
        {{0, 0, 0}, {0, 190, 250}, {0, 20, 34}, 0.35, 0.06},
        {c.level_fill,
         {22, 18, 54},
         {0, 110, 255},
         {0, 220, 230},
         {240, 80, 230},
         {255, 40, 90},
         {220, 240, 255}},
        {c.tray_fill, {0, 220, 255}, {80, 64, 140}},
    };
    return spec;
}

// Digit cells of 14 and colons of 6 are the narrowest of the three themes, against 16 and 8 for
// Amber and 15 and 7 for Neon Grid.
ThemeSpec Frost() {
    const Rgb background{228, 236, 242};
    ThemeSpec spec{
        "Frost",
        {"Frost: a light theme. Digits are subtracted from the background",
         "(DIGIT_BLEND with SUBTRACT_BLEND): bright strip pixels darken it most."},
        {
            {"MW_BGCOLOR", background},
            {"MW_FRAMECOLOR", {150, 170, 186}},
            {"LV_BORDERCOLOR", {90, 110, 130}},
            {"LV_BGCOLOR", {205, 216, 226}},
            {"TB_BORDERCOLOR", {110, 130, 150}},
            {"TB_BGCOLOR", {214, 226, 236}},
            {"TB_DESCCOLOR", {30, 50, 80}},
            {"TB_SONGCOLOR", {40, 70, 110}},
            {"IB_BORDERCOLOR", {110, 130, 150}},
            {"IB_BGCOLOR", {196, 210, 222}},
            {"IB_LABELCOLOR", {60, 80, 105}},
            {"IB_DESCCOLOR", {20, 35, 60}},
            {"LW_FONTCOLOR", {30, 50, 80}},
            {"LW_BGCOLOR", {236, 242, 247}},
            {"LW_PLAYINGCOLOR", {180, 40, 40}},
            {"LW_SELCOLOR", {196, 214, 230}},
        },
        {{"DIGIT_BLEND", "on"}, {"SUBTRACT_BLEND", "ON"}},
        14,
        6,
        {{0, 0, 0}, {200, 170, 128}, {24, 20, 16}, 0, 0},
        {{205, 216, 226},
         {184, 198, 212},
         {70, 150, 160},
         {40, 100, 190},
         {90, 60, 170},
         {200, 40, 50},
         {30, 40, 70}},
        {background, {40, 70, 110}, {166, 182, 198}},
    };
    return spec;
}

// Encodes colors.ini, then the three glyph strips as BMP files, and back.bmp only when a picture
// is passed.
DemoTheme Build(const ThemeSpec& spec, std::optional<Bitmap24> back) {
    DemoTheme theme{spec.folder, {}};
    theme.files.push_back({"colors.ini", ColorsIni(spec)});
    theme.files.push_back(
        {"digits.bmp",
         DrawDigitStrip(spec.digits, spec.digit_width, spec.colon_width).EncodeBmp()});
    theme.files.push_back({"level.bmp", DrawLevelStrip(spec.level).EncodeBmp()});
    theme.files.push_back({"icons.bmp", DrawIconStrip(spec.icons).EncodeBmp()});
    if (back) theme.files.push_back({"back.bmp", back->EncodeBmp()});
    return theme;
}

}  // namespace

// Themes come out in a fixed order: Amber, Neon Grid, Frost; a single NeonColours value feeds both
// the Neon Grid spec and its picture.
std::vector<DemoTheme> DemoThemes() {
    const NeonColours neon;
    std::vector<DemoTheme> themes;
    themes.push_back(Build(Amber(), std::nullopt));
    // Only Neon Grid is given a back.bmp.
    themes.push_back(Build(NeonGrid(neon), DrawNeonBack(neon)));
    themes.push_back(Build(Frost(), std::nullopt));
    return themes;
}
