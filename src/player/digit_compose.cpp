// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/digit_compose.h"

#include <QPainter>

#include <algorithm>

#include "player/digit_cells.h"

namespace {

// Draws each cell from the strip at a running x that starts at 0. Every cell moves x on by its
// width even when it is not drawn, so a cell outside 0..22 leaves a digit-wide gap showing
// whatever lies beneath.
void DrawCells(QPainter& painter, const QImage& strip, const std::vector<int32_t>& cells,
               const DisplayTheme& theme) {
    int x = 0;
    for (const int32_t cell : cells) {
        const bool colon = cell == kCellColon;
        const int width = colon ? theme.COLON_WIDTH : theme.DIGIT_WIDTH;
        if (cell >= 0 && cell <= kCellColon) {
            // The strip holds the cells side by side, DIGIT_WIDTH apart. With width 16, cell 5 is
            // taken from x 80, and the colon (22) from x 352 but only COLON_WIDTH wide. Every cell
            // is 22 pixels high.
            const QRect source(cell * theme.DIGIT_WIDTH, 0, width, 22);
            painter.drawImage(QRect(x, 0, width, 22), strip, source);
        }
        x += width;
    }
}

}  // namespace

// Red sits in the lowest byte: 0x123456 gives red 0x56, green 0x34 and blue 0x12. The top byte is
// dropped.
QColor PlatformColor(uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

void ComposeDigits(QImage& buffer, const QImage& background, const QImage& strip,
                   const std::vector<int32_t>& cells, const DisplayTheme& theme) {
    // The buffer starts each call as a fresh copy of the background, so glyphs from an earlier
    // call never remain.
    buffer = background.convertToFormat(QImage::Format_RGB888);
    if (!theme.DIGIT_BLEND) {
        QPainter painter(&buffer);
        // Source mode writes the strip's pixels in place of the background instead of mixing them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        DrawCells(painter, strip, cells, theme);
        return;
    }
    QImage glyphs(buffer.size(), QImage::Format_RGB888);
    // Unlit parts stay black, which adds or subtracts nothing when blended.
    glyphs.fill(Qt::black);
    {
        QPainter painter(&glyphs);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        DrawCells(painter, strip, cells, theme);
    }
    BlendGlyphs(buffer, glyphs, theme.SUBTRACT_BLEND);
}

void BlendGlyphs(QImage& buffer, const QImage& glyphs_image, bool subtract) {
    if (buffer.format() != QImage::Format_RGB888)
        buffer = buffer.convertToFormat(QImage::Format_RGB888);
    const QImage glyphs = glyphs_image.convertToFormat(QImage::Format_RGB888);
    const int height = std::min(buffer.height(), glyphs.height());
    // Only the area both images share is combined, three bytes per pixel of the narrower width, so
    // row padding beyond it is left alone. Each channel is clipped: 200 + 100 gives 255, and 50 -
    // 80 gives 0.
    const int bytes = 3 * std::min(buffer.width(), glyphs.width());
    for (int y = 0; y < height; ++y) {
        uchar* row = buffer.scanLine(y);
        const uchar* glyph_row = glyphs.constScanLine(y);
        if (subtract) {
            for (int i = 0; i < bytes; ++i)
                row[i] = static_cast<uchar>(std::max(0, row[i] - glyph_row[i]));
        } else {
            for (int i = 0; i < bytes; ++i)
                row[i] = static_cast<uchar>(std::min(255, row[i] + glyph_row[i]));
        }
    }
}
