// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/program_icon_art.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// Shapes on wicket.svg's 256-unit grid.
struct Shape {
    QRectF rect;
    qreal radius;
    QColor color;
};

}  // namespace

QImage DrawProgramIcon(int size_px) {
    QImage image(size_px, size_px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size_px / 256.0, size_px / 256.0);
    painter.setPen(Qt::NoPen);

    QLinearGradient tile(0, 16, 0, 240);
    tile.setColorAt(0, QColor(0x2b, 0x3f, 0x73));
    tile.setColorAt(1, QColor(0x13, 0x1c, 0x38));
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(16, 16, 224, 224), 40, 40);

    const QColor stump(0xf2, 0xe2, 0xb8);
    const QColor bail(0xe8, 0xa3, 0x3d);
    const Shape shapes[] = {
        {{40, 200, 176, 12}, 6, QColor(0x3d, 0x8f, 0x5a)},
        {{72, 92, 24, 114}, 6, stump},
        {{116, 92, 24, 114}, 6, stump},
        {{160, 92, 24, 114}, 6, stump},
        {{70, 70, 56, 14}, 7, bail},
        {{130, 70, 56, 14}, 7, bail},
    };
    for (const Shape& shape : shapes) {
        painter.setBrush(shape.color);
        painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
    }
    return image;
}
