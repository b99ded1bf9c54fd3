// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

// The level meter on screen (MeterBox): 23 x 146 pixels, the left column at
// x 0-9 and the right one at x 13-22, each showing rows 0-144 of the column
// the meter thread composed. Between the columns and below them the level
// box shows through.
//
// Only the UI thread paints: the meter thread hands each frame over with
// Offer, which copies the columns into the box and queues DrawMeter on the
// UI thread. Offer may wait until DrawMeter has taken the frame; Cancel
// releases such a wait for good, so the meter thread can always end.
class MeterPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit MeterPaintBox(QWidget* parent);

    // Any thread. Copies `left` and `right` (10 x 146 RGB32) as the next
    // frame, with the levels they show for screen readers. With `wait`, returns
    // only once DrawMeter has taken this frame or the box was cancelled; on the
    // UI thread itself it never waits. Does nothing after Cancel.
    void Offer(const QImage& left, const QImage& right, int32_t level_left, int32_t level_right,
               bool wait);
    // Any thread: returns once DrawMeter has taken the last frame offered, at
    // once on the UI thread itself, after Cancel, or when none is pending.
    void AwaitTaken();
    // Any thread: releases a waiting Offer or AwaitTaken and makes every
    // later one return at once.
    void Cancel();

    // UI thread: takes the last offered frame and repaints.
    void DrawMeter();

    // Runs on the UI thread at every DrawMeter, before the frame is shown.
    std::function<void()> before_draw;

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

    std::mutex mutex_;
    std::condition_variable drawn_;
    QImage offered_left_;
    QImage offered_right_;
    int32_t offered_levels_[2] = {0, 0};
    uint64_t offered_frame_ = 0;
    uint64_t taken_frame_ = 0;
    bool draw_queued_ = false;
    bool cancelled_ = false;

    // UI thread only.
    QImage shown_left_;
    QImage shown_right_;
    QWidget* columns_view_ = nullptr;  // the child that paints the shown columns
    QElapsedTimer description_age_;
    int32_t latest_levels_[2] = {0, 0};  // the levels the description is to say
    QTimer late_description_;            // describes levels that came within the period
    bool pressed_ = false;
};
