// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "arcsnd.h"

// The engine library as the program sees it: dlopen'ed by absolute path, the
// six functions resolved by name, events recorded by a plain C callback.
struct EngineLibrary {
    decltype(&arcsnd_init) init = nullptr;
    decltype(&arcsnd_run) run = nullptr;
    decltype(&arcsnd_setoption) setoption = nullptr;
    decltype(&arcsnd_get_info_int) info_int = nullptr;
    decltype(&arcsnd_get_info_str) info_str = nullptr;
    decltype(&arcsnd_shutdown) shutdown = nullptr;
    // The optional entry points: null when the library lacks them.
    decltype(&arcsnd_render) render = nullptr;
    decltype(&arcsnd_voice_count) voice_count = nullptr;
    decltype(&arcsnd_voice_name) voice_name = nullptr;
    decltype(&arcsnd_mute_voice) mute_voice = nullptr;
};

// Loaded once per process; aborts the test run when the library is unusable.
const EngineLibrary& Engine();

// The app folder the demo tool wrote for this process (removed at exit).
const std::string& DemoAppDir();
std::string DemoRomsDir();

// Everything the callback saw, and how it answers.
struct EventRecord {
    int32_t type = 0;
    int32_t count = 0;
    std::string text;  // events 10 and 11: the buffer's text as the engine passed it
};

class Recorder {
public:
    // Answers for event 10: the file when it exists in `roms_dir`.
    std::string roms_dir;
    // Answer for event 11 (empty: leave the buffer empty).
    std::string wav_name;
    // Called for every event after it is recorded, without the recorder's lock.
    std::function<void(int32_t type, void* data, int32_t count)> hook;

    std::vector<EventRecord> Events() const;
    std::vector<int32_t> Types() const;  // without the audio events
    int32_t Count(int32_t type) const;
    // Frames of event 9, interleaved left/right, in arrival order.
    std::vector<int16_t> Audio() const;
    size_t AudioFrames() const;
    void Clear();

    int32_t Handle(int32_t type, void* data, int32_t count);

private:
    mutable std::mutex mutex_;
    std::vector<EventRecord> events_;
    std::vector<int16_t> audio_;
};

// The recorder the C callback reports to.
Recorder& TheRecorder();
int32_t RecordingCallback(void* user, int32_t type, void* data, int32_t count);

// Catalogue index of a set, -1 when the engine does not know it.
int32_t GameIndex(const std::string& set_name);

// Calls command 6 every 20 ms, as the pump thread does, until `done` holds
// or `timeout` passes. Returns whether `done` held.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Pumps until the recorder holds at least `frames` audio frames.
bool PumpFrames(size_t frames, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The largest absolute sample per channel of interleaved frames [first, last).
struct Peaks {
    int32_t left = 0;
    int32_t right = 0;
};
Peaks PeaksOf(const std::vector<int16_t>& frames, size_t first, size_t last);

#include <gtest/gtest.h>

// Starts the engine on the recording callback with the demo ROMs and default
// options; shuts it down afterwards.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the engine again (after options that apply at start only).
    void Restart();
    // Loads a demo set by name; returns the engine's result.
    int32_t Load(const std::string& set_name);
    // Starts `song` and returns the first `frames` frames it renders.
    // `after_start` runs right after the song's start (options that a start resets).
    std::vector<int16_t> RenderSong(int32_t song, size_t frames,
                                    const std::function<void()>& after_start = {});

    Recorder& recorder_ = TheRecorder();
};
