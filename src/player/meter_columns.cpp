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
    ComposeMeterColumnRows(column, strip, strip_x, rows, {0, kMeterStripRows});
}

MeterRowSpan ChangedMeterRows(const MeterColumnRows& before, const MeterColumnRows& after) {
    int32_t first = kMeterStripRows;
    int32_t end = 0;
    const auto add = [&](int32_t from, int32_t to) {
        if (from >= to) return;
        first = std::min(first, from);
        end = std::max(end, to);
    };
    // Between the two bar tops each row is lit in one and unlit in the other.
    add(std::min(before.lit_top, after.lit_top), std::max(before.lit_top, after.lit_top));
    if (before.peak_top != after.peak_top) {
        for (const int32_t peak_top : {before.peak_top, after.peak_top})
            if (peak_top >= 0) add(peak_top, std::min(peak_top + 3, kMeterStripRows));
    }
    return first < end ? MeterRowSpan{first, end} : MeterRowSpan{};
}

void ComposeMeterColumnRows(QImage& column, const QImage& strip, int32_t strip_x,
                            const MeterColumnRows& rows, MeterRowSpan span) {
    const int32_t first = std::max(span.first, 0);
    const int32_t end = std::min(span.end, kMeterStripRows);
    for (int32_t row = first; row < end; ++row) {
        const bool peak = rows.peak_top >= 0 && row >= rows.peak_top && row < rows.peak_top + 3;
        const int32_t source_x = peak ? strip_x + 20 : row < rows.lit_top ? strip_x : strip_x + 10;
        CopyRow(column, row, strip, source_x);
    }
}
