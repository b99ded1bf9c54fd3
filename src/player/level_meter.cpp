// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/level_meter.h"

#include <QEvent>
#include <QWidget>

LevelMeter::LevelMeter(QWidget* panel) : panel_(panel) {
    // A frame every period from the start of the last one, as steady as the
    // system allows; a frame late on a busy UI thread is not made up for.
    frame_timer_.setTimerType(Qt::PreciseTimer);
    connect(&frame_timer_, &QTimer::timeout, this, [this] {
        emit frameBegins();
        animation_->Frame();
        // A stopped or paused player with its window showing wakes nobody.
        if (animation_->AtRest()) StopFrames();
    });
}

LevelMeter::~LevelMeter() { End(); }

void LevelMeter::Start(const MeterInputs& sources, std::chrono::milliseconds frame_period) {
    if (animation_) return;
    box_ = new MeterPaintBox(panel_);
    box_->show();
    connect(box_, &MeterPaintBox::clicked, this, &LevelMeter::clicked);

    MeterInputs inputs = sources;
    inputs.box = box_;
    animation_ = std::make_unique<MeterAnimation>(inputs);
    frame_timer_.setInterval(frame_period);
    watched_window_ = panel_->window();
    watched_window_->installEventFilter(this);
    FollowWindowVisibility();
}

void LevelMeter::End() {
    StopFrames();
    if (watched_window_) watched_window_->removeEventFilter(this);
    watched_window_ = nullptr;
    animation_.reset();
    delete box_;
    box_ = nullptr;
}

bool LevelMeter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            FollowWindowVisibility();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void LevelMeter::Wake() {
    if (!animation_ || frame_timer_.isActive()) return;
    FollowWindowVisibility();
}

void LevelMeter::FollowWindowVisibility() {
    if (!animation_ || !watched_window_) return;
    const bool resting = !watched_window_->isVisible() || watched_window_->isMinimized();
    if (resting)
        StopFrames();
    else
        StartFrames();
}

void LevelMeter::StartFrames() {
    if (frame_timer_.isActive()) return;
    frame_timer_.start();
    emit framesRunning(true);
}

void LevelMeter::StopFrames() {
    if (!frame_timer_.isActive()) return;
    frame_timer_.stop();
    emit framesRunning(false);
}
