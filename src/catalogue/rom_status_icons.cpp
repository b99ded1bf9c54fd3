// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_status_icons.h"

#include <array>

#include <QPainter>

namespace {

constexpr int kIconSize = 16;

// A DIP chip seen from above: a grey body with five legs each side and a notch.
void DrawChip(QPainter& painter) {
    painter.fillRect(0, 0, kIconSize, kIconSize, Qt::white);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(96, 96, 96));
    for (int i = 0; i < 5; ++i) {
        painter.drawRect(2, 2 + i * 3, 2, 1);
        painter.drawRect(12, 2 + i * 3, 2, 1);
    }
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(QColor(160, 160, 160));
    painter.drawRect(4, 1, 7, 14);
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(7, 1, 8, 1);
    painter.setPen(QColor(208, 208, 208));
    painter.drawLine(5, 2, 5, 13);
}

void DrawCross(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(220, 0, 0), 2, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(8, 8, 14, 14);
    painter.drawLine(14, 8, 8, 14);
}

void DrawExclamation(QPainter& painter) {
    painter.setPen(QColor(128, 96, 0));
    painter.setBrush(QColor(255, 220, 0));
    painter.drawEllipse(QRect(8, 7, 8, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(11, 8, 2, 4);
    painter.drawRect(11, 13, 2, 1);
}

QPixmap MakeIcon(RomStatus status) {
    QImage image(kIconSize, kIconSize, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawChip(painter);
    if (status == RomStatus::Missing) DrawCross(painter);
    if (status == RomStatus::Problem) DrawExclamation(painter);
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

const QPixmap& RomStatusIcon(RomStatus status) {
    static const std::array<QPixmap, 3> icons{MakeIcon(RomStatus::Missing), MakeIcon(RomStatus::OK),
                                              MakeIcon(RomStatus::Problem)};
    switch (status) {
        case RomStatus::Missing:
            return icons[0];
        case RomStatus::Problem:
            return icons[2];
        case RomStatus::OK:
            break;
    }
    return icons[1];
}
