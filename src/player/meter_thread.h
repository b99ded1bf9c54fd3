// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "player/meter_frames.h"

class LevelRing;
class MeterPaintBox;

// The level strip with its canvas lock: the meter thread composes from it
// under the lock, and a theme replaces it under the same lock.
struct LevelStripCanvas {
    std::mutex canvas_lock;
    QImage image;  // 60 x 145, RGB32
};

// What the meter thread reads; everything outlives the thread.
struct MeterInputs {
    LevelRing* ring = nullptr;
    const std::atomic<bool>* paused = nullptr;
    const std::atomic<bool>* display_suspended = nullptr;
    LevelStripCanvas* level_strip = nullptr;
    MeterPaintBox* box = nullptr;
};

// The level meter thread (MeterThread): a frame every 15 ms or more, which
// moves the bars and peak marks on, composes both columns from the level
// strip and hands them to the MeterBox. A frame that would look like the last
// one handed over is not handed over, so a steady meter costs the UI thread
// nothing. Without FORCE_UPDATE a frame waits until the UI thread has taken
// it; with it, it never waits. The wait is made when the next frame is due:
// the UI thread has nearly always taken the frame by then, so the thread
// wakes once a frame instead of twice, and the frames keep their timing (a
// frame starts once its period has passed and the last one was taken).
class MeterThread {
public:
    MeterThread(MeterInputs inputs, std::function<void()> on_finished,
                std::chrono::milliseconds frame_period = std::chrono::milliseconds(15));
    // Ends the thread (releasing a wait for the UI thread) and joins it.
    ~MeterThread();

    MeterThread(const MeterThread&) = delete;
    MeterThread& operator=(const MeterThread&) = delete;

    void Start();
    // Returns at once: the thread ends after its current frame and then calls
    // on_finished on its own thread. A frame waiting for the UI thread is
    // released, and no later frame waits. After on_finished the box is not
    // touched again, so the owner may remove it then.
    void RequestEnd();

    // PEAKS and FORCE_UPDATE as the thread sees them; any thread.
    void SetOptions(bool peaks, bool force_update);
    // Any thread: while resting the thread runs no frames (its window cannot
    // be seen); it goes on from where it stopped.
    void SetResting(bool resting);

    // One frame. The thread runs it; a test may run it by hand instead of
    // starting the thread.
    void Frame();
    const MeterState& State() const { return state_; }
    const QImage& MeterColumnLeft() const { return column_left_; }
    const QImage& MeterColumnRight() const { return column_right_; }

private:
    // What a frame shows; equal looks draw the same pixels.
    struct FrameLook {
        MeterColumnRows left;
        MeterColumnRows right;
        qint64 strip_key = 0;
        bool operator==(const FrameLook&) const = default;
    };

    void Loop();
    // Waits until the UI thread took the frame offered last, if it has to.
    void AwaitOfferedFrame();

    MeterInputs inputs_;
    std::function<void()> on_finished_;
    std::chrono::milliseconds frame_period_;
    std::atomic<bool> peaks_{true};
    std::atomic<bool> force_update_{false};

    // The meter thread's own.
    MeterState state_;
    QImage column_left_;
    QImage column_right_;
    std::optional<FrameLook> offered_look_;
    bool offered_frame_to_await_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool end_requested_ = false;
    bool resting_ = false;
    bool running_ = false;  // from Start until the last frame is done
    std::thread thread_;
};
