// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGB colour with 8 bits a channel.
struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Mixes `from` toward `to` by `amount` (0 keeps `from`, 1 gives `to`).
Rgb Mix(Rgb from, Rgb to, double amount);

// A top-down 24-bit picture that the theme glyphs are drawn into.
class Bitmap24 {
public:
    Bitmap24(int width, int height, Rgb fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Pixels outside the picture are ignored.
    void Set(int x, int y, Rgb colour);
    // Blends `colour` over the pixel with `coverage` from 0 to 1.
    void Blend(int x, int y, Rgb colour, double coverage);
    void FillRect(int x, int y, int w, int h, Rgb colour);

    // The picture as a Windows bitmap file: BITMAPFILEHEADER, BITMAPINFOHEADER,
    // 24 bits a pixel, rows bottom-up and padded to four bytes.
    std::string EncodeBmp() const;

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// Draws a shape given by a coverage test: every pixel of the box x0..x1,
// y0..y1 is sampled 4 x 4 times and blended by the share of samples inside.
template <typename Inside>
void DrawShape(Bitmap24& bitmap, int x0, int y0, int x1, int y1, Rgb colour, Inside inside) {
    constexpr int kSamples = 4;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples;
                    const double py = y + (sy + 0.5) / kSamples;
                    if (inside(px, py)) ++hits;
                }
            }
            if (hits > 0) bitmap.Blend(x, y, colour, hits / double(kSamples * kSamples));
        }
    }
}
