// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/background_engine.h"

BackgroundEngine::BackgroundEngine(std::function<std::unique_ptr<EngineApi>()> start) {
    start_thread_ = std::thread([this, start = std::move(start)] {
        std::unique_ptr<EngineApi> engine = start();
        engine_ = engine ? std::move(engine) : std::make_unique<NullEngine>();
    });
}

BackgroundEngine::~BackgroundEngine() { Started(); }

EngineApi& BackgroundEngine::Started() const {
    // Once started, the engine is called from several threads without a lock.
    if (started_.load(std::memory_order_acquire)) return *engine_;
    std::lock_guard lock(mutex_);
    if (!started_.load(std::memory_order_relaxed)) {
        start_thread_.join();
        for (const auto& [option, value] : kept_options_) engine_->SetOption(option, value);
        kept_options_.clear();
        started_.store(true, std::memory_order_release);
    }
    return *engine_;
}

int32_t BackgroundEngine::Init(void* user, arcsnd_callback callback) {
    return Started().Init(user, callback);
}

int32_t BackgroundEngine::Run(int32_t command, int32_t argument) {
    return Started().Run(command, argument);
}

void BackgroundEngine::SetOption(int32_t option, int32_t value) {
    if (!started_.load(std::memory_order_acquire)) {
        std::lock_guard lock(mutex_);
        if (!started_.load(std::memory_order_relaxed)) {
            kept_options_.emplace_back(option, value);
            return;
        }
    }
    engine_->SetOption(option, value);
}

int32_t BackgroundEngine::InfoInt(int32_t query, int32_t argument) {
    return Started().InfoInt(query, argument);
}

std::string BackgroundEngine::InfoStr(int32_t query, int32_t argument) {
    return Started().InfoStr(query, argument);
}

void BackgroundEngine::Shutdown() { Started().Shutdown(); }

bool BackgroundEngine::HasRender() const { return Started().HasRender(); }

int32_t BackgroundEngine::Render(int32_t song, int32_t first_frame, int16_t* frames,
                                 int32_t frame_count) {
    return Started().Render(song, first_frame, frames, frame_count);
}

bool BackgroundEngine::HasVoices() const { return Started().HasVoices(); }

int32_t BackgroundEngine::VoiceCount() { return Started().VoiceCount(); }

std::string BackgroundEngine::VoiceName(int32_t voice) { return Started().VoiceName(voice); }

void BackgroundEngine::MuteVoice(int32_t voice, bool muted) { Started().MuteVoice(voice, muted); }
