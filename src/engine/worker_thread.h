// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A thread that runs `step` every `period` until asked to end, then calls
// `on_finished` on its own thread (the owner hands that to the UI thread).
// Used for the pump thread.
class WorkerThread {
public:
    WorkerThread(std::chrono::milliseconds period, std::function<void()> step,
                 std::function<void()> on_finished);
    ~WorkerThread();  // asks the thread to end and joins it

    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Start();
    // Returns at once; the thread ends after its current step.
    void RequestEnd();

private:
    void Loop();

    std::chrono::milliseconds period_;
    std::function<void()> step_;
    std::function<void()> on_finished_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool end_requested_ = false;
    std::thread thread_;
};
