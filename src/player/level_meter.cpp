// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/level_meter.h"

#include <QEvent>
#include <QWidget>

#include "player/meter_box.h"

LevelMeter::LevelMeter(QWidget* panel) : panel_(panel) {}

LevelMeter::~LevelMeter() {
    // The thread may still hold the box: end it before the box goes.
    thread_.reset();
    delete box_;
}

void LevelMeter::Start(const MeterInputs& sources, std::chrono::milliseconds frame_period) {
    if (thread_) return;
    box_ = new MeterPaintBox(panel_);
    box_->show();
    connect(box_, &MeterPaintBox::clicked, this, &LevelMeter::clicked);

    MeterInputs inputs = sources;
    inputs.box = box_;
    // The end notification runs on the UI thread; the box goes with the thread.
    auto notify_ended = [this] {
        QMetaObject::invokeMethod(this, &LevelMeter::Finish, Qt::QueuedConnection);
    };
    running_ = true;
    thread_ = std::make_unique<MeterThread>(inputs, notify_ended, frame_period);
    watched_window_ = panel_->window();
    watched_window_->installEventFilter(this);
    FollowWindowVisibility();
    thread_->Start();
}

void LevelMeter::RequestEnd() {
    if (thread_) thread_->RequestEnd();
}

void LevelMeter::SetOptions(bool peaks, bool force_update) {
    if (thread_) thread_->SetOptions(peaks, force_update);
}

void LevelMeter::SetOptionsSource(std::function<void()> refresh) {
    if (box_) box_->before_draw = std::move(refresh);
}

void LevelMeter::Finish() {
    if (watched_window_) watched_window_->removeEventFilter(this);
    watched_window_ = nullptr;
    running_ = false;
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

void LevelMeter::FollowWindowVisibility() {
    if (!thread_ || !watched_window_) return;
    thread_->SetResting(!watched_window_->isVisible() || watched_window_->isMinimized());
}
