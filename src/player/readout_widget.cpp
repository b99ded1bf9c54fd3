// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/readout_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>

#include "player/whole_pixels.h"

ReadoutWidget::ReadoutWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the image: nothing to erase underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// The smallest band of whole columns outside which two images of one size
// and format are the same (empty when they are the same).
QRect ChangedColumns(const QImage& shown, const QImage& next) {
    const int width = next.width();
    const int pixel_bytes = next.depth() / 8;
    const auto row_bytes = static_cast<size_t>(width * pixel_bytes);
    int first = width;
    int last = -1;
    for (int y = 0; y < next.height(); ++y) {
        const uchar* a = shown.constScanLine(y);
        const uchar* b = next.constScanLine(y);
        if (std::memcmp(a, b, row_bytes) == 0) continue;
        auto same = [&](int x) {
            return std::memcmp(a + x * pixel_bytes, b + x * pixel_bytes, pixel_bytes) == 0;
        };
        int x = 0;
        while (x < first && same(x)) ++x;
        first = x;
        x = width - 1;
        while (x > last && same(x)) --x;
        last = x;
    }
    if (last < first) return {};
    return QRect(first, 0, last - first + 1, next.height());
}

}  // namespace

void ReadoutWidget::ShowImage(const QImage& image) {
    // Only the pixels that changed are painted again: a second's tick
    // repaints its digit, not the whole display.
    const bool comparable = image_.size() == image.size() && image_.format() == image.format() &&
                            image.depth() % 8 == 0;
    const QRect changed = comparable ? ChangedColumns(image_, image) : rect();
    image_ = image;
    painted_ = image.hasAlphaChannel() ? image : image.convertToFormat(QImage::Format_RGB32);
    // One rectangle around them: a clip of many column runs sends the paint
    // down Qt's span-by-span path, split over worker threads, instead of one blit.
    if (changed.isEmpty()) return;
    if (with_frames_)
        pending_ |= changed;
    else
        update(changed);
}

void ReadoutWidget::SetPresentedWithFrames(bool on) {
    with_frames_ = on;
    if (!on) PresentPending();
}

void ReadoutWidget::PresentPending() {
    if (pending_.isEmpty()) return;
    update(pending_);
    pending_ = QRect();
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
