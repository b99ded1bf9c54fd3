// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>

// The level meter on screen (MeterBox): 23 x 146 pixels, the left column at
// x 0-9 and the right one at x 13-22, each showing rows 0-144 of the column
// the meter's frame composed. Between the columns and below them the level
// box shows through. UI thread only.
class MeterPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit MeterPaintBox(QWidget* parent);

    // Shows `left` and `right` (10 x 146 RGB32) as the meter's frame, with the
    // levels they show for screen readers; only rows that changed are painted
    // again.
    void DrawMeter(const QImage& left, const QImage& right, int32_t level_left,
                   int32_t level_right);

    const QImage& ShownLeft() const { return shown_left_; }
    const QImage& ShownRight() const { return shown_right_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DescribeLevels(int32_t level_left, int32_t level_right);
    void DescribeLatestLevels();

    QImage shown_left_;
    QImage shown_right_;
    QWidget* columns_view_ = nullptr;  // the child that paints the shown columns
    QElapsedTimer description_age_;
    int32_t latest_levels_[2] = {0, 0};  // the levels the description is to say
    QTimer late_description_;            // describes levels that came within the period
    bool pressed_ = false;
};
