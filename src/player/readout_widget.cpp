// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/readout_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <cstring>
#include <vector>

#include "player/whole_pixels.h"

ReadoutWidget::ReadoutWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the image: nothing to erase underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// The columns in which two images of one size and format differ, as runs of
// whole columns.
QRegion ChangedColumns(const QImage& shown, const QImage& next) {
    const int width = next.width();
    const int pixel_bytes = next.depth() / 8;
    const auto row_bytes = static_cast<size_t>(width * pixel_bytes);
    std::vector<bool> differs(static_cast<size_t>(width), false);
    for (int y = 0; y < next.height(); ++y) {
        const uchar* a = shown.constScanLine(y);
        const uchar* b = next.constScanLine(y);
        if (std::memcmp(a, b, row_bytes) == 0) continue;
        for (int x = 0; x < width; ++x)
            if (std::memcmp(a + x * pixel_bytes, b + x * pixel_bytes, pixel_bytes) != 0)
                differs[static_cast<size_t>(x)] = true;
    }
    QRegion changed;
    int run_start = -1;
    for (int x = 0; x <= width; ++x) {
        const bool in_run = x < width && differs[static_cast<size_t>(x)];
        if (in_run && run_start < 0) run_start = x;
        if (!in_run && run_start >= 0) {
            changed += QRect(run_start, 0, x - run_start, next.height());
            run_start = -1;
        }
    }
    return changed;
}

}  // namespace

void ReadoutWidget::ShowImage(const QImage& image) {
    // Only the pixels that changed are painted again: a second's tick
    // repaints its digit, not the whole display.
    const bool comparable = image_.size() == image.size() && image_.format() == image.format() &&
                            image.depth() % 8 == 0;
    const QRegion changed = comparable ? ChangedColumns(image_, image) : QRegion(rect());
    image_ = image;
    painted_ = image.hasAlphaChannel() ? image : image.convertToFormat(QImage::Format_RGB32);
    // One rectangle around them: a clip of many column runs sends the paint
    // down Qt's span-by-span path, split over worker threads, instead of one blit.
    if (!changed.isEmpty()) update(changed.boundingRect());
}

void ReadoutWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (painted_.size() != size()) painter.fillRect(rect(), palette().window());
    DrawWholePixels(painter, painted_, event->rect());
}

void ReadoutWidget::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void ReadoutWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QWidget::mouseReleaseEvent(event);
    if (click) emit clicked();
}
