// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/theme_bitmap.h"

#include <QFile>
#include <QImageReader>
#include <QList>

namespace {

// A palette image may hold pixel values beyond its file's colour table, and
// drawing it would then read past the table: the missing entries are black.
void CompletePalette(QImage& image) {
    const QImage::Format format = image.format();
    if (format != QImage::Format_Indexed8 && format != QImage::Format_Mono &&
        format != QImage::Format_MonoLSB)
        return;
    const qsizetype entries = qsizetype{1} << image.depth();
    if (image.colorCount() >= entries) return;
    QList<QRgb> table = image.colorTable();
    table.resize(entries, qRgb(0, 0, 0));
    image.setColorTable(table);
}

}  // namespace

LoadedBitmap ReadThemeBitmap(QIODevice& device) {
    QImageReader reader(&device, "bmp");
    QImage image = reader.read();
    if (image.isNull()) return {{}, BitmapFault::Invalid};
    CompletePalette(image);
    return {image, std::nullopt};
}

LoadedBitmap LoadThemeBitmap(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, BitmapFault::NotFound};
    return ReadThemeBitmap(file);
}
