// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "model/engine_api.h"

// An engine whose start (loading the library, setting its options,
// initialising it, and whatever else the caller puts in the same job) runs on
// a thread of its own, so that the windows can be made meanwhile. Options set
// before the start has finished are kept and passed on after it, in their
// order; every other call waits for the start. The engine therefore sees the
// same calls in the same order as if it had been started on the caller's
// thread.
class BackgroundEngine final : public EngineApi {
public:
    // `start` runs on the start thread and returns the started engine.
    explicit BackgroundEngine(std::function<std::unique_ptr<EngineApi>()> start);
    ~BackgroundEngine() override;
    BackgroundEngine(const BackgroundEngine&) = delete;
    BackgroundEngine& operator=(const BackgroundEngine&) = delete;

    // Waits until the start has finished and the kept options are set.
    // Whatever the start job wrote is then safe to read on the calling thread.
    EngineApi& Started() const;

    int32_t Init(void* user, arcsnd_callback callback) override;
    int32_t Run(int32_t command, int32_t argument) override;
    void SetOption(int32_t option, int32_t value) override;
    int32_t InfoInt(int32_t query, int32_t argument) override;
    std::string InfoStr(int32_t query, int32_t argument) override;
    void Shutdown() override;
    bool HasRender() const override;
    int32_t Render(int32_t song, int32_t first_frame, int16_t* frames,
                   int32_t frame_count) override;
    bool HasVoices() const override;
    int32_t VoiceCount() override;
    std::string VoiceName(int32_t voice) override;
    void MuteVoice(int32_t voice, bool muted) override;

private:
    mutable std::mutex mutex_;
    mutable std::thread start_thread_;
    std::unique_ptr<EngineApi> engine_;          // written by the start job, read after the join
    mutable std::atomic<bool> started_ = false;  // joined and the kept options set
    mutable std::vector<std::pair<int32_t, int32_t>> kept_options_;
};
