// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap24.h"

#include <algorithm>
#include <cmath>

namespace {

// Writes the low 16 bits least significant byte first, as the BMP header fields need; higher bits
// are dropped.
void PutLe16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Little-endian 32-bit field built from two 16-bit halves, low half first.
void PutLe32(std::string& out, uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// Linear interpolation of one channel, rounded to nearest and clamped to 0..255; e.g. from 10 to
// 200 at 0.5 gives 10 + 190 * 0.5 = 105.
uint8_t MixChannel(uint8_t from, uint8_t to, double amount) {
    const double value = from + (to - from) * amount;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Rgb Mix(Rgb from, Rgb to, double amount) {
    // Clamping the amount keeps the result between the two colours even when a caller passes a
    // value outside 0..1.
    amount = std::clamp(amount, 0.0, 1.0);
    return {MixChannel(from.r, to.r, amount), MixChannel(from.g, to.g, amount),
            MixChannel(from.b, to.b, amount)};
}

Bitmap24::Bitmap24(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Bitmap24::Set(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

void Bitmap24::Blend(int x, int y, Rgb colour, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The bounds test must come before At, which does not check; coverage 0 then leaves the pixel
    // as it is and 1 replaces it.
    Set(x, y, Mix(At(x, y), colour, coverage));
}

void Bitmap24::FillRect(int x, int y, int w, int h, Rgb colour) {
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) Set(col, row, colour);
    }
}

std::string Bitmap24::EncodeBmp() const {
    constexpr uint32_t kHeadersSize = 14 + 40;
    // Each row takes 3 bytes a pixel, rounded up to a multiple of four; e.g. width 5 gives 15
    // bytes, padded to 16.
    const uint32_t row_size = (static_cast<uint32_t>(width_) * 3 + 3) & ~3u;
    const uint32_t image_size = row_size * static_cast<uint32_t>(height_);
    constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dpi

    std::string out;
    out.reserve(kHeadersSize + image_size);
    out += "BM";
    PutLe32(out, kHeadersSize + image_size);
    PutLe32(out, 0);  // reserved
    PutLe32(out, kHeadersSize);
    PutLe32(out, 40);
    PutLe32(out, static_cast<uint32_t>(width_));
    PutLe32(out, static_cast<uint32_t>(height_));  // positive: rows run bottom-up
    PutLe16(out, 1);                               // planes
    PutLe16(out, 24);                              // bits a pixel
    PutLe32(out, 0);                               // no compression
    PutLe32(out, image_size);
    PutLe32(out, kPixelsPerMetre);
    PutLe32(out, kPixelsPerMetre);
    PutLe32(out, 0);  // no palette
    PutLe32(out, 0);
    // Rows are emitted from the last stored row to the first, so the top-down pixels come out
    // bottom-up as the positive height declares.
    for (int y = height_ - 1; y >= 0; --y) {
        const size_t row_start = out.size();
        for (int x = 0; x < width_; ++x) {
            const Rgb p = At(x, y);
            out.push_back(static_cast<char>(p.b));
            out.push_back(static_cast<char>(p.g));
            out.push_back(static_cast<char>(p.r));
        }
        // Pads the row with zero bytes up to row_size.
        out.resize(row_start + row_size, '\0');
    }
    return out;
}
