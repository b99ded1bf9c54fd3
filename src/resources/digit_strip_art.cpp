// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/digit_strip_art.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

constexpr int kCellWidth = 16;
constexpr int kColonWidth = 8;
constexpr int kHeight = 22;
constexpr int kCells = 23;
constexpr int kSteps = 64;

// The built-in panel colour, the ink of lit segments and of unlit ones.
const QColor kBackground(0xDB, 0xCC, 0xA5);
const QColor kLit(0x2E, 0x36, 0x3A);
const QColor kUnlit(0xC9, 0xBA, 0x94);

// Segment a..g of a digit box, as a bit mask: bit 0 = a (top), then b (top
// right), c (bottom right), d (bottom), e (bottom left), f (top left), g (middle).
enum Segment : unsigned {
    A = 1,
    B = 2,
    C = 4,
    D = 8,
    E = 16,
    F = 32,
    G = 64
};
constexpr unsigned kAllSegments = 127;

constexpr std::array<unsigned, 16> kDigitSegments = {
    A | B | C | D | E | F,  // 0
    B | C,                  // 1
    A | B | D | E | G,      // 2
    A | B | C | D | G,      // 3
    B | C | F | G,          // 4
    A | C | D | F | G,      // 5
    A | C | D | E | F | G,  // 6
    A | B | C,              // 7
    kAllSegments,           // 8
    A | B | C | D | F | G,  // 9
    A | B | C | E | F | G,  // A
    C | D | E | F | G,      // b
    D | E | G,              // c
    B | C | D | E | G,      // d
    A | D | E | F | G,      // E
    A | E | F | G,          // F
};

// Geometry of the digit box inside a cell.
constexpr double kLeft = 3.4;
constexpr double kRight = 12.6;
constexpr double kTop = 2.2;
constexpr double kMiddle = 11.0;
constexpr double kBottom = 19.8;
constexpr double kThickness = 2.4;
constexpr double kGap = 0.55;
constexpr double kSlant = 0.07;  // a slight italic, as on a real display

QPolygonF Horizontal(double x0, double x1, double y) {
    const double h = kThickness / 2;
    return QPolygonF(
        {{x0, y}, {x0 + h, y - h}, {x1 - h, y - h}, {x1, y}, {x1 - h, y + h}, {x0 + h, y + h}});
}

QPolygonF Vertical(double x, double y0, double y1) {
    const double h = kThickness / 2;
    return QPolygonF(
        {{x, y0}, {x + h, y0 + h}, {x + h, y1 - h}, {x, y1}, {x - h, y1 - h}, {x - h, y0 + h}});
}

QPainterPath SegmentsPath(unsigned segments) {
    const QPolygonF shapes[7] = {
        Horizontal(kLeft + kGap, kRight - kGap, kTop),
        Vertical(kRight, kTop + kGap, kMiddle - kGap),
        Vertical(kRight, kMiddle + kGap, kBottom - kGap),
        Horizontal(kLeft + kGap, kRight - kGap, kBottom),
        Vertical(kLeft, kMiddle + kGap, kBottom - kGap),
        Vertical(kLeft, kTop + kGap, kMiddle - kGap),
        Horizontal(kLeft + kGap, kRight - kGap, kMiddle),
    };
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (unsigned i = 0; i < 7; ++i)
        if (segments & (1u << i)) path.addPolygon(shapes[i]);
    return path;
}

// The lit and unlit shapes of one cell, in cell coordinates.
struct CellShapes {
    QPainterPath lit;
    QPainterPath unlit;
};

CellShapes DigitShapes(unsigned lit_segments) {
    return {SegmentsPath(lit_segments), SegmentsPath(kAllSegments & ~lit_segments)};
}

CellShapes CellArt(int cell) {
    if (cell < 16) return DigitShapes(kDigitSegments[static_cast<size_t>(cell)]);
    CellShapes shapes;
    switch (cell) {
        case 16: {  // a small x in the lower half, for the "0x" prefix
            QPainterPathStroker stroker;
            stroker.setWidth(2.2);
            stroker.setCapStyle(Qt::FlatCap);
            QPainterPath cross;
            cross.moveTo(4.2, 10.6);
            cross.lineTo(11.8, 19.6);
            cross.moveTo(11.8, 10.6);
            cross.lineTo(4.2, 19.6);
            shapes.lit = stroker.createStroke(cross).simplified();
            break;
        }
        case 17:  // playing
            shapes.lit.addPolygon(QPolygonF({{4.5, 5.0}, {12.5, 11.0}, {4.5, 17.0}, {4.5, 5.0}}));
            break;
        case 18:  // stopped
            shapes.lit.addRect(4.0, 7.0, 8.0, 8.0);
            break;
        case 19:  // paused
            shapes.lit.addRect(3.8, 6.0, 3.0, 10.0);
            shapes.lit.addRect(9.2, 6.0, 3.0, 10.0);
            break;
        case 20:
            return DigitShapes(G);
        case 21:
            return DigitShapes(0);
        case 22:  // colon
            shapes.lit.addEllipse(QPointF(3.5, 7.6), 1.5, 1.5);
            shapes.lit.addEllipse(QPointF(3.5, 14.4), 1.5, 1.5);
            break;
        default:
            break;
    }
    return shapes;
}

// Coverage (alpha 0..255) of a set of shapes over the whole strip.
QImage Coverage(bool lit) {
    QImage mask(kCells * kCellWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int cell = 0; cell < kCells; ++cell) {
        const CellShapes shapes = CellArt(cell);
        const QPainterPath& path = lit ? shapes.lit : shapes.unlit;
        if (path.isEmpty()) continue;
        QTransform transform;
        transform.translate(cell * kCellWidth + kSlant * kMiddle, 0);
        transform.shear(-kSlant, 0);
        painter.setTransform(transform);
        painter.drawPath(path);
    }
    return mask;
}

QRgb Mix(const QColor& from, const QColor& to, int step) {
    auto channel = [step](int a, int b) { return (a * (kSteps - step) + b * step) / kSteps; };
    return qRgb(channel(from.red(), to.red()), channel(from.green(), to.green()),
                channel(from.blue(), to.blue()));
}

int Step(QRgb coverage) { return static_cast<int>(std::lround(qAlpha(coverage) * kSteps / 255.0)); }

}  // namespace

QImage DrawDigitStrip() {
    const QImage lit = Coverage(true);
    const QImage unlit = Coverage(false);

    QImage strip(kCells * kCellWidth, kHeight, QImage::Format_Indexed8);
    QList<QRgb> palette;
    palette.append(kBackground.rgb());
    for (int step = 1; step <= kSteps; ++step) palette.append(Mix(kBackground, kLit, step));
    for (int step = 1; step <= kSteps; ++step) palette.append(Mix(kBackground, kUnlit, step));
    strip.setColorTable(palette);

    for (int y = 0; y < kHeight; ++y) {
        uchar* row = strip.scanLine(y);
        const auto* lit_row = reinterpret_cast<const QRgb*>(lit.constScanLine(y));
        const auto* unlit_row = reinterpret_cast<const QRgb*>(unlit.constScanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            const int lit_step = Step(lit_row[x]);
            const int unlit_step = Step(unlit_row[x]);
            if (lit_step > 0)
                row[x] = static_cast<uchar>(lit_step);
            else if (unlit_step > 0)
                row[x] = static_cast<uchar>(kSteps + unlit_step);
            else
                row[x] = 0;
        }
    }
    // The colon fills only the first half of the last slot.
    for (int y = 0; y < kHeight; ++y) {
        uchar* row = strip.scanLine(y);
        for (int x = 22 * kCellWidth + kColonWidth; x < strip.width(); ++x) row[x] = 0;
    }
    return strip;
}
