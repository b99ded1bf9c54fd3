#include "player/readout_widget.h"

#include <QMouseEvent>
#include <QPainter>

ReadoutWidget::ReadoutWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the image: nothing to erase underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReadoutWidget::ShowImage(const QImage& image) {
    image_ = image;
    update();
}

void ReadoutWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.size() != size()) painter.fillRect(rect(), palette().window());
    painter.drawImage(0, 0, image_);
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
