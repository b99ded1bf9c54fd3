// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/whole_pixels.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

int DeviceFactor(const QPainter& painter) {
    return WholePixelFactor(painter.device()->devicePixelRatio());
}

}  // namespace

int WholePixelFactor(qreal device_pixel_ratio) { return std::max(1, qRound(device_pixel_ratio)); }

void DrawWholePixels(QPainter& painter, const QImage& image, const QRect& area) {
    const QRect part = area & image.rect();
    if (part.isEmpty()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int factor = DeviceFactor(painter);
    if (factor == 1) {
        painter.drawImage(part.topLeft(), image, part);
        return;
    }
    // Enlarged beforehand with its ratio set, the part is copied 1:1 to a
    // screen of that ratio.
    QImage enlarged = image.copy(part).scaled(part.size() * factor, Qt::IgnoreAspectRatio,
                                              Qt::FastTransformation);
    enlarged.setDevicePixelRatio(factor);
    painter.drawImage(part.topLeft(), enlarged);
}

void DrawWholePixels(QPainter& painter, const QPixmap& pixmap) {
    if (pixmap.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int factor = DeviceFactor(painter);
    if (factor == 1) {
        painter.drawPixmap(0, 0, pixmap);
        return;
    }
    QPixmap enlarged =
        pixmap.scaled(pixmap.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    enlarged.setDevicePixelRatio(factor);
    painter.drawPixmap(0, 0, enlarged);
}
