// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/level_strip_art.h"

#include <QColor>

#include <cmath>

namespace {

constexpr int kColumnWidth = 10;
constexpr int kWidth = 6 * kColumnWidth;
constexpr int kHeight = 145;
constexpr int kTopLevel = 48;

const QColor kBackground(73, 68, 57);
const QColor kLitLow(78, 118, 66);    // level 1: a dim green
const QColor kLitMid(150, 196, 92);   // level 28
const QColor kLitHigh(250, 214, 96);  // level 47: bright amber
const QColor kTop(232, 58, 42);       // level 48
const QColor kPeak(246, 240, 206);
const QColor kPeakTop(255, 92, 70);

QColor Mix(const QColor& from, const QColor& to, double t) {
    auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

QColor LitColour(int level) {
    if (level == kTopLevel) return kTop;
    constexpr int kMidLevel = 28;
    if (level <= kMidLevel) return Mix(kLitLow, kLitMid, (level - 1) / double(kMidLevel - 1));
    return Mix(kLitMid, kLitHigh, (level - kMidLevel) / double(kTopLevel - 1 - kMidLevel));
}

// A segment is a little lighter along its top row, like a lit lamp's edge,
// and its outermost pixels are softened into the background.
void DrawSegment(QImage& strip, int column, int top_row, const QColor& colour) {
    const int x0 = column * kColumnWidth;
    for (int row = 0; row < 2; ++row) {
        const QColor shade = row == 0 ? Mix(colour, Qt::white, 0.12) : colour;
        for (int x = 1; x < kColumnWidth - 1; ++x) {
            const bool edge = x == 1 || x == kColumnWidth - 2;
            strip.setPixelColor(x0 + x, top_row + row,
                                edge ? Mix(shade, kBackground, 0.35) : shade);
        }
    }
}

}  // namespace

QImage DrawLevelStrip() {
    QImage strip(kWidth, kHeight, QImage::Format_RGB888);
    strip.fill(kBackground);
    for (int channel = 0; channel < 2; ++channel) {
        const int lit_column = 3 * channel + 1;
        const int peak_column = 3 * channel + 2;
        for (int level = 1; level <= kTopLevel; ++level) {
            const int top_row = kHeight - 3 * level;
            DrawSegment(strip, lit_column, top_row, LitColour(level));
            DrawSegment(strip, peak_column, top_row, level == kTopLevel ? kPeakTop : kPeak);
        }
    }
    return strip;
}
