// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

#include "player/meter_thread.h"

class MeterPaintBox;
class QWidget;

// The level meter of the player window: the box on screen and the thread that
// moves its bars and peak marks. It runs from Start until the thread's end
// notification; while its window is minimised or hidden the thread rests, so
// nothing wakes for a meter nobody sees.
class LevelMeter : public QObject {
    Q_OBJECT

public:
    // The box becomes a child of `panel` once started.
    explicit LevelMeter(QWidget* panel);
    ~LevelMeter() override;

    // `sources.box` is ignored: the meter makes its own.
    void Start(const MeterInputs& sources, std::chrono::milliseconds frame_period);
    // Returns at once; Running turns false on the UI thread once the thread
    // ended, and the box is gone by then.
    void RequestEnd();
    bool Running() const { return running_; }

    // PEAKS and FORCE_UPDATE as the meter thread sees them.
    void SetOptions(bool peaks, bool force_update);
    // Asked on the UI thread before every frame the box shows.
    void SetOptionsSource(std::function<void()> refresh);

    MeterPaintBox* Box() const { return box_; }

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowWindowVisibility();
    void Finish();

    QWidget* panel_;
    QWidget* watched_window_ = nullptr;
    MeterPaintBox* box_ = nullptr;
    std::unique_ptr<MeterThread> thread_;
    bool running_ = false;
};
