#include "player/theme_bitmap.h"

#include <QFile>
#include <QImageReader>

LoadedBitmap ReadThemeBitmap(QIODevice& device) {
    QImageReader reader(&device, "bmp");
    QImage image = reader.read();
    if (image.isNull()) return {{}, BitmapFault::Invalid};
    return {image, std::nullopt};
}

LoadedBitmap LoadThemeBitmap(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, BitmapFault::NotFound};
    return ReadThemeBitmap(file);
}
