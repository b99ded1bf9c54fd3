// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/icon_strip_art.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <string_view>

namespace {

constexpr int kCellWidth = 22;
constexpr int kHeight = 28;
constexpr int kCaptionTop = 21;

const QColor kBackground(0xDB, 0xCC, 0xA5);  // the built-in panel colour
const QColor kInk(0x2E, 0x36, 0x3A);

QColor Faded(const QColor& ink) {
    constexpr double kStrength = 0.3;
    auto channel = [](int ink_channel, int background) {
        return static_cast<int>(std::lround(background + (ink_channel - background) * kStrength));
    };
    return QColor(channel(ink.red(), kBackground.red()), channel(ink.green(), kBackground.green()),
                  channel(ink.blue(), kBackground.blue()));
}

// Capitals of a five-row pixel font, as many columns wide as each row's text.
struct Letter {
    char name;
    std::array<std::string_view, 5> rows;
};

constexpr Letter kLetters[] = {
    {'A', {".##.", "#..#", "####", "#..#", "#..#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {".##.", "#..#", "#..#", "#..#", ".##."}},
    {'R', {"###.", "#..#", "###.", "#.#.", "#..#"}},
    {'S', {".###", "#...", ".##.", "...#", "###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#..#", "#..#", "#..#", "#..#", ".##."}},
};

const Letter& LetterOf(char name) {
    for (const Letter& letter : kLetters)
        if (letter.name == name) return letter;
    return kLetters[0];
}

int CaptionWidth(std::string_view caption) {
    int width = -1;
    for (const char c : caption) width += static_cast<int>(LetterOf(c).rows[0].size()) + 1;
    return width;
}

void DrawCaption(QImage& strip, int cell_x, std::string_view caption, const QColor& ink) {
    int x = cell_x + (kCellWidth - CaptionWidth(caption)) / 2;
    for (const char c : caption) {
        const Letter& letter = LetterOf(c);
        for (int row = 0; row < 5; ++row) {
            for (size_t column = 0; column < letter.rows[row].size(); ++column)
                if (letter.rows[row][column] == '#')
                    strip.setPixelColor(x + static_cast<int>(column), kCaptionTop + row, ink);
        }
        x += static_cast<int>(letter.rows[0].size()) + 1;
    }
}

void DrawSpeaker(QPainter& painter, const QColor& ink) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(
        QPolygonF({{2.5, 8.0}, {5.5, 8.0}, {10.0, 3.5}, {10.0, 17.5}, {5.5, 13.0}, {2.5, 13.0}}));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(7.5, 6.5, 8.0, 8.0), -50 * 16, 100 * 16);
    painter.drawArc(QRectF(5.0, 3.5, 14.0, 14.0), -50 * 16, 100 * 16);
}

void DrawCardsWithNote(QPainter& painter, const QColor& ink) {
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(kBackground);
    painter.drawRoundedRect(QRectF(8.5, 2.5, 10.0, 12.5), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(5.5, 4.5, 10.0, 12.5), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(2.5, 6.5, 10.0, 12.0), 1.5, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(6.3, 15.2), 2.0, 1.5);
    painter.drawRect(QRectF(7.4, 9.0, 1.2, 6.2));
    painter.drawPolygon(QPolygonF({{8.6, 9.0}, {11.0, 10.6}, {11.0, 12.0}, {8.6, 10.6}}));
}

// Two curved arrows chasing each other round a circle.
void DrawTwoArrows(QPainter& painter, const QColor& ink) {
    const QPointF centre(11.0, 10.5);
    constexpr double kRadius = 6.0;
    const QRectF circle(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::FlatCap));
    for (const int start_deg : {20, 200}) {
        painter.drawArc(circle, start_deg * 16, 120 * 16);
        // The head sits where the arc ends and points the way the arc turns
        // (counter-clockwise on screen).
        const double end = (start_deg + 120) * M_PI / 180.0;
        const QPointF radial(std::cos(end), -std::sin(end));
        const QPointF along(-std::sin(end), -std::cos(end));
        const QPointF end_point = centre + radial * kRadius;
        const QPointF tip = end_point + along * 3.0;
        const QPointF base = end_point - along * 1.0;
        const QPointF& across = radial;
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPolygon(QPolygonF({tip, base + across * 3.0, base - across * 3.0}));
        painter.restore();
    }
}

}  // namespace

QImage DrawIconStrip() {
    QImage strip(6 * kCellWidth, kHeight, QImage::Format_RGB888);
    strip.fill(kBackground);
    using Symbol = void (*)(QPainter&, const QColor&);
    const struct {
        Symbol symbol;
        std::string_view caption;
    } switches[] = {
        {DrawSpeaker, "NORM"},
        {DrawCardsWithNote, "LIST"},
        {DrawTwoArrows, "AUTO"},
    };
    int cell_x = 0;
    for (const auto& item : switches) {
        for (const bool on : {true, false}) {
            const QColor ink = on ? kInk : Faded(kInk);
            {
                QPainter painter(&strip);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setClipRect(cell_x, 0, kCellWidth, kCaptionTop - 1);
                painter.translate(cell_x, 0);
                item.symbol(painter, ink);
            }
            DrawCaption(strip, cell_x, item.caption, ink);
            cell_x += kCellWidth;
        }
    }
    return strip;
}
