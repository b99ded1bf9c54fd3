// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>

#include "player/meter_animation.h"
#include "player/meter_box.h"

class QWidget;

// The level meter of the player window: the box on screen and the timer on
// the UI thread that runs its frames. It runs from Start until End; while its
// window is minimised or hidden the timer is stopped, so nothing wakes for a
// meter nobody sees.
class LevelMeter : public QObject {
    Q_OBJECT

public:
    // The box becomes a child of `panel` once started.
    explicit LevelMeter(QWidget* panel);
    ~LevelMeter() override;

    // `sources.box` is ignored: the meter makes its own.
    void Start(const MeterInputs& sources, std::chrono::milliseconds frame_period);
    // Stops the frames and removes the box: no frame is drawn after it.
    void End();
    bool Running() const { return animation_ != nullptr; }
    // A meter at rest (see MeterAnimation::AtRest) stops its frames; playing
    // again or a new level strip starts them with Wake.
    void Wake();
    bool Ticking() const { return frame_timer_.isActive(); }

    MeterPaintBox* Box() const { return box_; }

signals:
    void clicked();
    // Each frame, before it draws: whatever else is to change on screen can
    // change now and be painted in the same pass.
    void frameBegins();
    // The frames start or stop (at rest, hidden, minimised, ended).
    void framesRunning(bool running);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowWindowVisibility();
    void StartFrames();
    void StopFrames();

    QWidget* panel_;
    QWidget* watched_window_ = nullptr;
    QPointer<MeterPaintBox> box_;  // a child of the panel
    std::unique_ptr<MeterAnimation> animation_;
    QTimer frame_timer_;
};
