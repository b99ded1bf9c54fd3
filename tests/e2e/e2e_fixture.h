// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/application.h"
#include "engine/engine_events.h"
#include "model/program.h"

class QToolButton;
class QWidget;

// Counts the engine's events by type (and the frames of the audio blocks) and
// passes every one on to the program's own handler. Any thread.
class CountingEventSink final : public EngineEventSink {
public:
    explicit CountingEventSink(EngineEventSink& next) : next_(next) {}

    int32_t HandleEngineEvent(int32_t type, void* data, int32_t count) override;

    int64_t Events(int32_t type) const;
    int64_t AudioFrames() const { return audio_frames_.load(); }

private:
    static constexpr int32_t kTypes = 13;
    EngineEventSink& next_;
    std::array<std::atomic<int64_t>, kTypes> events_{};
    std::atomic<int64_t> audio_frames_{0};
};

// One program in this process, started the way the program entry starts it,
// in the test binary's folder: the real engine beside it and the demo library
// around it. Every test begins without wicket.ini, romstatus.ini and waves/.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the five windows around a new Program and shows the player.
    void StartProgram();
    // Closes the player window (threads end, engine shut down, settings
    // written) and frees the windows and the Program.
    void EndProgram();

    PlayerWindow& Player() { return *windows_.player; }
    PlayerState& State() { return program_->state; }

    // The engine's game number of set `zip`; -1 when the catalogue lacks it.
    int32_t GameNumber(const std::string& zip) const;
    // Chooses `zip` where the ROM browser would and presses Load.
    void LoadGame(const std::string& zip);
    // True once a load made the transport usable (event 7).
    bool WaitForGameReady();

    // A click of the left mouse button on `widget`, as the user makes it.
    static void Click(QWidget* widget);
    // Waits up to `timeout_ms` for `condition`; generous, as the machine is shared.
    static bool WaitFor(const std::function<bool()>& condition, int timeout_ms = 20000);

    // Output runs: `blocks` more audio blocks arrive. The engine renders only
    // about 100 ms ahead of the sound device, so many blocks mean the device
    // is taking them.
    bool OutputRuns(int64_t blocks = 50);
    // Output is halted (or nothing is loaded): once the engine's buffer is
    // full, hardly a block follows.
    void ExpectOutputHalted();

    static QString AppPath(const QString& relative);

    std::unique_ptr<Program> program_;
    Windows windows_;
    std::unique_ptr<CountingEventSink> events_;
};
