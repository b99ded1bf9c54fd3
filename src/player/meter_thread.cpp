// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/meter_thread.h"

#include "model/level_ring.h"
#include "player/meter_box.h"
#include "player/meter_columns.h"

MeterThread::MeterThread(MeterInputs inputs, std::function<void()> on_finished,
                         std::chrono::milliseconds frame_period)
    : inputs_(inputs),
      on_finished_(std::move(on_finished)),
      frame_period_(frame_period),
      column_left_(NewMeterColumn()),
      column_right_(NewMeterColumn()) {}

MeterThread::~MeterThread() {
    RequestEnd();
    if (thread_.joinable()) thread_.join();
}

void MeterThread::Start() {
    if (thread_.joinable()) return;
    running_ = true;
    thread_ = std::thread(&MeterThread::Loop, this);
}

void MeterThread::RequestEnd() {
    std::lock_guard lock(mutex_);
    end_requested_ = true;
    wake_.notify_all();
    // Once the thread has ended its owner may have removed the box.
    if (running_ && inputs_.box) inputs_.box->Cancel();
}

void MeterThread::SetOptions(bool peaks, bool force_update) {
    peaks_.store(peaks, std::memory_order_relaxed);
    force_update_.store(force_update, std::memory_order_relaxed);
}

void MeterThread::SetResting(bool resting) {
    std::lock_guard lock(mutex_);
    resting_ = resting;
    wake_.notify_all();
}

void MeterThread::Frame() {
    StepMeterFrame(state_, *inputs_.ring, inputs_.paused->load(std::memory_order_relaxed));
    if (inputs_.display_suspended->load()) return;
    {
        // A theme sets DisplaySuspended and then replaces the strip holding
        // this same lock, so a frame that saw the flag clear just before it
        // was set composes from the old strip or the new one, never from one
        // being replaced.
        std::lock_guard lock(inputs_.level_strip->canvas_lock);
        const QImage& strip = inputs_.level_strip->image;
        const bool peaks = peaks_.load(std::memory_order_relaxed);
        const FrameLook look{ColumnRows(state_.left, peaks), ColumnRows(state_.right, peaks),
                             strip.cacheKey()};
        if (look == offered_look_) return;
        offered_look_ = look;
        ComposeMeterColumn(column_left_, strip, kLeftStripX, look.left);
        ComposeMeterColumn(column_right_, strip, kRightStripX, look.right);
    }
    if (inputs_.box) {
        inputs_.box->Offer(column_left_, column_right_, state_.left.shown, state_.right.shown,
                           false);
        offered_frame_to_await_ = !force_update_.load(std::memory_order_relaxed);
    }
}

void MeterThread::AwaitOfferedFrame() {
    if (offered_frame_to_await_ && inputs_.box) inputs_.box->AwaitTaken();
    offered_frame_to_await_ = false;
}

void MeterThread::Loop() {
    std::unique_lock lock(mutex_);
    while (!end_requested_) {
        lock.unlock();
        AwaitOfferedFrame();
        lock.lock();
        if (end_requested_) break;
        const auto frame_start = std::chrono::steady_clock::now();
        lock.unlock();
        Frame();
        lock.lock();
        wake_.wait_until(lock, frame_start + frame_period_, [this] { return end_requested_; });
        wake_.wait(lock, [this] { return end_requested_ || !resting_; });
    }
    running_ = false;
    lock.unlock();
    if (on_finished_) on_finished_();
}
