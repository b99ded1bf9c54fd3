// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/meter_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <cstring>

#include "player/meter_columns.h"
#include "player/whole_pixels.h"

namespace {

constexpr int kRightColumnX = 13;
// Screen readers hear the levels at most four times a second.
constexpr qint64 kDescriptionPeriodMs = 250;
// The late description waits this much past the period, longer than a frame:
// while frames keep coming, the first one after the period describes the
// levels and the timer never wakes the thread.
constexpr qint64 kLateDescriptionSlackMs = 50;

// Copies `source` into `target` row by row and returns the rows that changed,
// as a rectangle of the column (empty when none did).
QRect TakeChangedRows(QImage& target, const QImage& source) {
    if (source.size() != target.size() || source.format() != target.format()) return {};
    const auto row_bytes = static_cast<size_t>(kMeterColumnWidth) * sizeof(QRgb);
    int first = -1;
    int last = -1;
    for (int row = 0; row < target.height(); ++row) {
        uchar* shown = target.scanLine(row);
        const uchar* offered = source.constScanLine(row);
        if (std::memcmp(shown, offered, row_bytes) == 0) continue;
        std::memcpy(shown, offered, row_bytes);
        if (first < 0) first = row;
        last = row;
    }
    if (first < 0) return {};
    return QRect(0, first, kMeterColumnWidth, last - first + 1);
}

}  // namespace

// Both columns of the meter on screen, in one widget so that a frame is one
// paint with one painter. Shaped to the two columns and opaque there, so that
// its repaints never reach the level box and the panel's picture underneath,
// which show through the gap; clicks go to the box.
class MeterColumnsView final : public QWidget {
public:
    MeterColumnsView(QWidget* box, const QImage& left, const QImage& right)
        : QWidget(box), left_(left), right_(right) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, kRightColumnX + kMeterColumnWidth, kMeterStripRows);
        setMask(QRegion(kLeftArea) + kRightArea);
    }

    static constexpr QRect kLeftArea{0, 0, kMeterColumnWidth, kMeterStripRows};
    static constexpr QRect kRightArea{kRightColumnX, 0, kMeterColumnWidth, kMeterStripRows};

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect area = event->rect();
        if (area.intersects(kLeftArea)) DrawWholePixels(painter, left_, area & kLeftArea);
        if (!area.intersects(kRightArea)) return;
        // The right column's image starts at its own x 0.
        painter.translate(kRightColumnX, 0);
        DrawWholePixels(painter, right_, (area & kRightArea).translated(-kRightColumnX, 0));
    }

private:
    const QImage& left_;
    const QImage& right_;
};

MeterPaintBox::MeterPaintBox(QWidget* parent)
    : QWidget(parent), shown_left_(NewMeterColumn()), shown_right_(NewMeterColumn()) {
    setObjectName("MeterBox");
    setGeometry(38, 19, 2 * kMeterColumnWidth + 3, kMeterColumnHeight);
    setAccessibleName("Level meter");
    setAccessibleDescription("Level left 0, right 0");
    // Between and below the columns the level box shows through.
    columns_view_ = new MeterColumnsView(this, shown_left_, shown_right_);
    late_description_.setSingleShot(true);
    late_description_.setTimerType(Qt::PreciseTimer);  // its slack is counted in ms
    connect(&late_description_, &QTimer::timeout, this, &MeterPaintBox::DescribeLatestLevels);
}

void MeterPaintBox::DrawMeter(const QImage& left, const QImage& right, int32_t level_left,
                              int32_t level_right) {
    // Only the rows that changed are painted again; the level box between
    // and below the columns is left alone.
    QRegion changed(TakeChangedRows(shown_left_, left));
    changed += TakeChangedRows(shown_right_, right).translated(kRightColumnX, 0);
    if (!changed.isEmpty()) columns_view_->update(changed);
    DescribeLevels(level_left, level_right);
}

void MeterPaintBox::DescribeLevels(int32_t level_left, int32_t level_right) {
    latest_levels_[0] = level_left;
    latest_levels_[1] = level_right;
    const qint64 wait_ms =
        description_age_.isValid() ? kDescriptionPeriodMs - description_age_.elapsed() : 0;
    if (wait_ms > 0) {
        // Steady levels bring no further frame, so the last levels of a burst
        // are described by the timer when no frame after the period does it.
        if (!late_description_.isActive())
            late_description_.start(static_cast<int>(wait_ms + kLateDescriptionSlackMs));
        return;
    }
    late_description_.stop();
    DescribeLatestLevels();
}

void MeterPaintBox::DescribeLatestLevels() {
    const QString description =
        QString("Level left %1, right %2").arg(latest_levels_[0]).arg(latest_levels_[1]);
    if (description == accessibleDescription()) return;
    setAccessibleDescription(description);
    description_age_.start();
}

void MeterPaintBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void MeterPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QWidget::mouseReleaseEvent(event);
    if (click) emit clicked();
}
