// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/meter_columns.h"

#include <algorithm>
#include <cstring>

namespace {

bool FourBytesAPixel(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

void CopyRow(QImage& column, int32_t row, const QImage& strip, int32_t strip_x) {
    auto* target = reinterpret_cast<QRgb*>(column.scanLine(row));
    int32_t copied = 0;
    if (FourBytesAPixel(strip) && row < strip.height() && strip_x < strip.width()) {
        copied = std::min(kMeterColumnWidth, strip.width() - strip_x);
        const auto* source = reinterpret_cast<const QRgb*>(strip.constScanLine(row)) + strip_x;
        std::memcpy(target, source, static_cast<size_t>(copied) * sizeof(QRgb));
    }
    for (int32_t x = copied; x < kMeterColumnWidth; ++x) target[x] = qRgb(0, 0, 0);
}

}  // namespace

QImage NewMeterColumn() {
    QImage column(kMeterColumnWidth, kMeterColumnHeight, QImage::Format_RGB32);
    column.fill(Qt::black);
    return column;
}

void ComposeMeterColumn(QImage& column, const QImage& strip, int32_t strip_x,
                        const MeterColumnRows& rows) {
    for (int32_t row = 0; row < kMeterStripRows; ++row)
        CopyRow(column, row, strip, row < rows.lit_top ? strip_x : strip_x + 10);
    if (rows.peak_top < 0) return;
    for (int32_t row = rows.peak_top; row < rows.peak_top + 3 && row < kMeterStripRows; ++row)
        CopyRow(column, row, strip, strip_x + 20);
}
