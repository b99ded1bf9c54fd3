// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

constexpr int kDigitHeight = 22;

enum Segment : uint8_t {
    kA = 1,
    kB = 2,
    kC = 4,
    kD = 8,
    kE = 16,
    kF = 32,
    kG = 64,
};

// Lit segments of cells 0-15 (digits, then A b c d E F).
constexpr uint8_t kHexSegments[16] = {
    0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x77, 0x7C, 0x58, 0x5E, 0x79, 0x71,
};

enum Cell {
    kCellX = 16,
    kCellPlay = 17,
    kCellStop = 18,
    kCellPause = 19,
    kCellDash = 20,
    kCellBlank = 21,
    kCellColon = 22,
};

// Geometry of the seven segments inside one cell, in the cell's own pixels.
struct SegmentFrame {
    double left, right, top, middle, bottom;  // centre lines
    double half;                              // half the stroke
    double gap;                               // space where segments meet
    double slant;

    // Undoes the italic shear at height y.
    double Straight(double x, double y) const { return x + (y - middle) * slant; }

    bool Inside(Segment s, double x, double y, double grow) const {
        x = Straight(x, y);
        const double h = half + grow;
        const double g = gap - grow;
        auto horizontal = [&](double cy) {
            const double d = std::abs(y - cy);
            return d <= h && x >= left + g + d && x <= right - g - d;
        };
        auto vertical = [&](double cx, double y0, double y1) {
            const double d = std::abs(x - cx);
            return d <= h && y >= y0 + g + d && y <= y1 - g - d;
        };
        switch (s) {
            case kA:
                return horizontal(top);
            case kB:
                return vertical(right, top, middle);
            case kC:
                return vertical(right, middle, bottom);
            case kD:
                return horizontal(bottom);
            case kE:
                return vertical(left, middle, bottom);
            case kF:
                return vertical(left, top, middle);
            case kG:
                return horizontal(middle);
        }
        return false;
    }
};

SegmentFrame FrameFor(int width, double slant) {
    const double stroke = width >= 15 ? 2.2 : 1.9;
    const double x0 = 2.5;
    const double x1 = width - 2.0;
    return {x0 + stroke / 2,
            x1 - stroke / 2,
            2.5 + stroke / 2,
            11.0,
            19.5 - stroke / 2,
            stroke / 2,
            0.55,
            slant};
}

double DistanceToLine(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

bool InTriangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                double cy) {
    auto side = [&](double x0, double y0, double x1, double y1) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    const double s0 = side(ax, ay, bx, by), s1 = side(bx, by, cx, cy), s2 = side(cx, cy, ax, ay);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

void DrawSegments(Bitmap24& strip, int cell_x, int width, const DigitLook& look, uint8_t lit,
                  bool show_unlit) {
    const SegmentFrame frame = FrameFor(width, look.slant);
    for (Segment s : {kA, kB, kC, kD, kE, kF, kG}) {
        const bool on = (lit & s) != 0;
        if (!on && !show_unlit) continue;
        if (on && look.glow > 0) {
            Bitmap24 halo(width, kDigitHeight, Rgb{});
            DrawShape(halo, 0, 0, width, kDigitHeight, Rgb{255, 255, 255},
                      [&](double x, double y) { return frame.Inside(s, x, y, 1.1); });
            for (int y = 0; y < kDigitHeight; ++y) {
                for (int x = 0; x < width; ++x) {
                    strip.Blend(cell_x + x, y, look.lit, look.glow * halo.At(x, y).r / 255.0);
                }
            }
        }
        DrawShape(strip, cell_x, 0, cell_x + width, kDigitHeight, on ? look.lit : look.unlit,
                  [&](double x, double y) { return frame.Inside(s, x - cell_x, y, 0); });
    }
}

// A glyph that is a filled shape rather than segments.
template <typename Inside>
void DrawSymbol(Bitmap24& strip, int cell_x, int width, const DigitLook& look, Inside inside) {
    const SegmentFrame frame = FrameFor(width, look.slant);
    DrawShape(strip, cell_x, 0, cell_x + width, kDigitHeight, look.lit,
              [&](double x, double y) { return inside(frame, frame.Straight(x - cell_x, y), y); });
}

// A 5-row pixel font for the icon captions: '#' is a lit pixel.
struct Letter {
    char name;
    std::string_view rows[5];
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
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#..#", "#..#", "#..#", "#..#", ".##."}},
};

const Letter* FindLetter(char c) {
    for (const Letter& letter : kLetters) {
        if (letter.name == c) return &letter;
    }
    return nullptr;
}

void DrawCaption(Bitmap24& strip, int cell_x, std::string_view text, Rgb colour) {
    constexpr int kCellWidth = 22;
    constexpr int kTop = 21;
    int width = -1;
    for (char c : text) width += static_cast<int>(FindLetter(c)->rows[0].size()) + 1;
    int x = cell_x + (kCellWidth - width) / 2;
    for (char c : text) {
        const Letter* letter = FindLetter(c);
        for (int row = 0; row < 5; ++row) {
            for (size_t col = 0; col < letter->rows[row].size(); ++col) {
                if (letter->rows[row][col] == '#')
                    strip.Set(x + static_cast<int>(col), kTop + row, colour);
            }
        }
        x += static_cast<int>(letter->rows[0].size()) + 1;
    }
}

void DrawSpeaker(Bitmap24& strip, int cx, Rgb colour) {
    DrawShape(strip, cx, 0, cx + 22, 20, colour, [cx](double x, double y) {
        x -= cx;
        const bool body = x >= 3 && x <= 7 && y >= 7.5 && y <= 12.5;
        const double spread = 2.5 + (x - 7) * 1.25;  // the cone widens to the right
        const bool cone = x >= 7 && x <= 11 && std::abs(y - 10) <= spread;
        const double dx = x - 11, dy = y - 10;
        const double r = std::hypot(dx, dy);
        const bool facing = dx > 0 && std::abs(dy) <= dx * 1.2;
        const bool wave = facing && (std::abs(r - 4.5) <= 0.7 || std::abs(r - 7.5) <= 0.7);
        return body || cone || wave;
    });
}

void DrawCardsWithNote(Bitmap24& strip, int cx, Rgb colour, Rgb background) {
    DrawShape(strip, cx, 0, cx + 22, 20, colour, [cx](double x, double y) {
        x -= cx;
        const bool outer = x >= 7 && x <= 19 && y >= 2 && y <= 13;
        const bool inner = x >= 8.2 && x <= 17.8 && y >= 3.2 && y <= 11.8;
        return outer && !inner;
    });
    strip.FillRect(cx + 2, 4, 14, 15, background);
    DrawShape(strip, cx, 0, cx + 22, 20, colour, [cx](double x, double y) {
        x -= cx;
        return x >= 3 && x <= 15 && y >= 5 && y <= 18;
    });
    DrawShape(strip, cx, 0, cx + 22, 20, background, [cx](double x, double y) {
        x -= cx;
        const double hx = (x - 7.6) / 2.3, hy = (y - 14.4) / 1.7;
        const bool head = hx * hx + hy * hy <= 1;
        const bool stem = x >= 9.0 && x <= 10.2 && y >= 7.5 && y <= 14.4;
        const bool flag = y >= 7.5 && y <= 10 && x >= 10.2 && x <= 12.8 - (y - 7.5) * 0.6;
        return head || stem || flag;
    });
}

void DrawTwoArrows(Bitmap24& strip, int cx, Rgb colour) {
    DrawShape(strip, cx, 0, cx + 22, 20, colour, [cx](double x, double y) {
        x -= cx;
        return InTriangle(x, y, 3, 4, 3, 16, 11, 10) || InTriangle(x, y, 11, 4, 11, 16, 19, 10);
    });
}

}  // namespace

Bitmap24 DrawDigitStrip(const DigitLook& look, int digit_width, int colon_width) {
    Bitmap24 strip(kCellColon * digit_width + colon_width, kDigitHeight, look.background);
    for (int cell = 0; cell < 16; ++cell) {
        DrawSegments(strip, cell * digit_width, digit_width, look, kHexSegments[cell], true);
    }
    DrawSegments(strip, kCellDash * digit_width, digit_width, look, kG, true);
    DrawSegments(strip, kCellBlank * digit_width, digit_width, look, 0, true);

    DrawSymbol(strip, kCellX * digit_width, digit_width, look,
               [](const SegmentFrame& f, double x, double y) {
                   const double top = f.middle + 1.5, bottom = f.bottom;
                   const double l = f.left + 0.8, r = f.right - 0.8;
                   return DistanceToLine(x, y, l, top, r, bottom) <= f.half ||
                          DistanceToLine(x, y, r, top, l, bottom) <= f.half;
               });
    DrawSymbol(strip, kCellPlay * digit_width, digit_width, look,
               [](const SegmentFrame& f, double x, double y) {
                   return InTriangle(x, y, f.left, 5.5, f.left, 16.5, f.right, 11);
               });
    DrawSymbol(strip, kCellStop * digit_width, digit_width, look,
               [](const SegmentFrame& f, double x, double y) {
                   return x >= f.left && x <= f.right && y >= 6.5 && y <= 15.5;
               });
    DrawSymbol(strip, kCellPause * digit_width, digit_width, look,
               [](const SegmentFrame& f, double x, double y) {
                   const double bar = (f.right - f.left) * 0.34;
                   const bool rows = y >= 6 && y <= 16;
                   return rows && ((x >= f.left && x <= f.left + bar) ||
                                   (x >= f.right - bar && x <= f.right));
               });

    const int colon_x = kCellColon * digit_width;
    const double slant = look.slant;
    DrawShape(strip, colon_x, 0, colon_x + colon_width, kDigitHeight, look.lit,
              [&](double x, double y) {
                  const double straight = x - colon_x + (y - 11.0) * slant;
                  const double dx = straight - colon_width / 2.0;
                  const double dot = 1.35;
                  return std::hypot(dx, y - 7.5) <= dot || std::hypot(dx, y - 14.5) <= dot;
              });
    return strip;
}

Bitmap24 DrawLevelStrip(const LevelLook& look) {
    constexpr int kLevels = 48;
    Bitmap24 strip(60, 145, look.background);
    for (int level = 1; level <= kLevels; ++level) {
        const int row = 145 - 3 * level;  // two rows of segment, then one of gap
        const double t = (level - 1) / double(kLevels - 2);
        Rgb lit = t < 0.5 ? Mix(look.lit_low, look.lit_mid, t * 2)
                          : Mix(look.lit_mid, look.lit_high, t * 2 - 1);
        Rgb peak = look.peak;
        if (level == kLevels) lit = peak = look.top;
        for (int channel_x : {0, 30}) {
            for (int x = 1; x <= 8; ++x) {
                strip.Set(channel_x + x, row, Mix(look.unlit, Rgb{255, 255, 255}, 0.06));
                strip.Set(channel_x + x, row + 1, look.unlit);
                // A lighter top row gives the segments some depth.
                strip.Set(channel_x + 10 + x, row, Mix(lit, Rgb{255, 255, 255}, 0.18));
                strip.Set(channel_x + 10 + x, row + 1, lit);
                strip.Set(channel_x + 20 + x, row, Mix(peak, Rgb{255, 255, 255}, 0.18));
                strip.Set(channel_x + 20 + x, row + 1, peak);
            }
        }
    }
    return strip;
}

Bitmap24 DrawIconStrip(const IconLook& look) {
    Bitmap24 strip(132, 28, look.background);
    for (int cell = 0; cell < 6; ++cell) {
        const int x = cell * 22;
        const Rgb colour = cell % 2 == 0 ? look.on : look.off;
        switch (cell / 2) {
            case 0:
                DrawSpeaker(strip, x, colour);
                DrawCaption(strip, x, "NORM", colour);
                break;
            case 1:
                DrawCardsWithNote(strip, x, colour, look.background);
                DrawCaption(strip, x, "LIST", colour);
                break;
            default:
                DrawTwoArrows(strip, x, colour);
                DrawCaption(strip, x, "AUTO", colour);
                break;
        }
    }
    return strip;
}
