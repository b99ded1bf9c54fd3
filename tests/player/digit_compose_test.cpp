// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/digit_compose.h"

#include <gtest/gtest.h>

#include <QImage>

#include "player/digit_cells.h"

namespace {

// A strip of 23 cells of `digit_width` (the colon `colon_width`), each cell
// one flat colour given by `color_of(cell)`.
template <typename ColorOf>
QImage FlatStrip(int digit_width, int colon_width, ColorOf color_of) {
    // 22 digit cells plus the narrower colon, laid end to end. The colon is cell kCellColon, the
    // last, starting at x 22 * digit_width.
    QImage strip(22 * digit_width + colon_width, 22, QImage::Format_RGB888);
    for (int cell = 0; cell <= kCellColon; ++cell) {
        const int width = cell == kCellColon ? colon_width : digit_width;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < width; ++x)
                strip.setPixel(cell * digit_width + x, y, color_of(cell));
    }
    return strip;
}

QImage Flat(int width, QRgb color) {
    QImage image(width, 22, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

// Compares the three channels as text, so failures print readable values and alpha plays no part.
std::string Rgb(QRgb pixel) {
    return std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) + "," +
           std::to_string(qBlue(pixel));
}

// Cells {1, colon, 2, 99}: cell 1 covers x 0 to 11, the colon 12 to 16 and cell 2 17 to 28. Cell
// 99 draws nothing, so the background shows from 29. Without blending, glyph pixels replace the
// background outright.
TEST(ComposeDigits, LaysCellsOutByTheThemeWidthsWithTheColonNarrower) {
    DisplayTheme theme;
    theme.DIGIT_WIDTH = 12;
    theme.COLON_WIDTH = 5;
    const QImage strip = FlatStrip(12, 5, [](int cell) { return qRgb(cell * 10, 7, 7); });
    const QRgb background = qRgb(1, 2, 3);
    QImage buffer;
    // The buffer starts empty and is filled by ComposeDigits.
    ComposeDigits(buffer, Flat(60, background), strip, {1, kCellColon, 2, 99}, theme);

    const struct {
        int x;
        QRgb expected;
    } probes[] = {{0, qRgb(10, 7, 7)},   {11, qRgb(10, 7, 7)}, {12, qRgb(220, 7, 7)},
                  {16, qRgb(220, 7, 7)}, {17, qRgb(20, 7, 7)}, {28, qRgb(20, 7, 7)},
                  {29, background},      {40, background},     {41, background}};
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.x);
        EXPECT_EQ(Rgb(probe.expected), Rgb(buffer.pixel(probe.x, 11)));
    }
    EXPECT_EQ(QImage::Format_RGB888, buffer.format());
}

// Cell 3 on (200, 100, 50). Adding (100, 200, 30) gives (300, 300, 80), clamped to (255, 255, 80).
// Subtracting gives (100, -100, 20), clamped to (100, 0, 20).
TEST(ComposeDigits, BlendsSaturateInBothDirections) {
    const QRgb background = qRgb(200, 100, 50);
    const QImage strip =
        FlatStrip(16, 8, [](int cell) { return cell == 3 ? qRgb(100, 200, 30) : qRgb(0, 0, 0); });
    const struct {
        const char* name;
        bool subtract;
        QRgb glyph;
    } modes[] = {
        {"added, limited to 255", false, qRgb(255, 255, 80)},
        {"subtracted, limited to 0", true, qRgb(100, 0, 20)},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        DisplayTheme theme;
        theme.DIGIT_BLEND = true;
        theme.SUBTRACT_BLEND = mode.subtract;
        QImage buffer;
        ComposeDigits(buffer, Flat(48, background), strip, {3, 0}, theme);
        EXPECT_EQ(Rgb(mode.glyph), Rgb(buffer.pixel(0, 0)));
        EXPECT_EQ(Rgb(mode.glyph), Rgb(buffer.pixel(15, 21)));
        // Cell 0, at x 16 to 31, is black in this strip, so it leaves the background unchanged in
        // both modes.
        EXPECT_EQ(Rgb(background), Rgb(buffer.pixel(16, 5))) << "black glyph pixels";
        EXPECT_EQ(Rgb(background), Rgb(buffer.pixel(40, 5))) << "after the last cell";
    }
}

}  // namespace
