// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/worker_thread.h"

WorkerThread::WorkerThread(std::chrono::milliseconds period, std::function<void()> step,
                           std::function<void()> on_finished)
    : period_(period), step_(std::move(step)), on_finished_(std::move(on_finished)) {}

WorkerThread::~WorkerThread() {
    RequestEnd();
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::Start() {
    if (!thread_.joinable()) thread_ = std::thread(&WorkerThread::Loop, this);
}

void WorkerThread::RequestEnd() {
    {
        std::lock_guard lock(mutex_);
        end_requested_ = true;
    }
    wake_.notify_all();
}

void WorkerThread::Loop() {
    std::unique_lock lock(mutex_);
    while (!end_requested_) {
        lock.unlock();
        step_();
        lock.lock();
        wake_.wait_for(lock, period_, [this] { return end_requested_; });
    }
    lock.unlock();
    if (on_finished_) on_finished_();
}
