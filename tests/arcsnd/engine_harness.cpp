// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_harness.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

const EngineLibrary& Engine() {
    static const EngineLibrary library = [] {
        EngineLibrary lib;
        void* handle = dlopen(ARCSND_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "cannot load %s: %s\n", ARCSND_LIBRARY_PATH, dlerror());
            std::abort();
        }
        lib.init = reinterpret_cast<decltype(lib.init)>(dlsym(handle, "arcsnd_init"));
        lib.run = reinterpret_cast<decltype(lib.run)>(dlsym(handle, "arcsnd_run"));
        lib.setoption =
            reinterpret_cast<decltype(lib.setoption)>(dlsym(handle, "arcsnd_setoption"));
        lib.info_int =
            reinterpret_cast<decltype(lib.info_int)>(dlsym(handle, "arcsnd_get_info_int"));
        lib.info_str =
            reinterpret_cast<decltype(lib.info_str)>(dlsym(handle, "arcsnd_get_info_str"));
        lib.shutdown = reinterpret_cast<decltype(lib.shutdown)>(dlsym(handle, "arcsnd_shutdown"));
        lib.render = reinterpret_cast<decltype(lib.render)>(dlsym(handle, "arcsnd_render"));
        lib.voice_count =
            reinterpret_cast<decltype(lib.voice_count)>(dlsym(handle, "arcsnd_voice_count"));
        lib.voice_name =
            reinterpret_cast<decltype(lib.voice_name)>(dlsym(handle, "arcsnd_voice_name"));
        lib.mute_voice =
            reinterpret_cast<decltype(lib.mute_voice)>(dlsym(handle, "arcsnd_mute_voice"));
        if (!lib.init || !lib.run || !lib.setoption || !lib.info_int || !lib.info_str ||
            !lib.shutdown) {
            std::fprintf(stderr, "%s lacks an engine function\n", ARCSND_LIBRARY_PATH);
            std::abort();
        }
        return lib;
    }();
    return library;
}

const std::string& DemoAppDir() {
    static const std::string dir = [] {
        std::string pattern = (fs::temp_directory_path() / "arcsnd-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        const std::string command = std::string(ARCSND_DEMO_TOOL) + " '" + pattern + "' >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "%s failed\n", command.c_str());
            std::abort();
        }
        static const std::string removed_at_exit = pattern;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(removed_at_exit, ignored);
        });
        return pattern;
    }();
    return dir;
}

std::string DemoRomsDir() { return DemoAppDir() + "/roms"; }

std::vector<EventRecord> Recorder::Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<int32_t> Recorder::Types() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int32_t> types;
    for (const EventRecord& event : events_) {
        if (event.type != ARCSND_EVENT_AUDIO) types.push_back(event.type);
    }
    return types;
}

int32_t Recorder::Count(int32_t type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int32_t n = 0;
    for (const EventRecord& event : events_) n += event.type == type ? 1 : 0;
    return n;
}

std::vector<int16_t> Recorder::Audio() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return audio_;
}

size_t Recorder::AudioFrames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return audio_.size() / 2;
}

void Recorder::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
    audio_.clear();
}

int32_t Recorder::Handle(int32_t type, void* data, int32_t count) {
    int32_t result = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        EventRecord event{type, count, {}};
        if (type == ARCSND_EVENT_AUDIO && data && count > 0) {
            const int16_t* frames = static_cast<const int16_t*>(data);
            audio_.insert(audio_.end(), frames, frames + 2 * count);
        }
        if (type == ARCSND_EVENT_FILE_WANTED && data && count > 0) {
            char* buffer = static_cast<char*>(data);
            event.text.assign(buffer, strnlen(buffer, static_cast<size_t>(count)));
            const std::string path = roms_dir + "/" + event.text;
            if (!roms_dir.empty() && fs::exists(path) && path.size() < static_cast<size_t>(count)) {
                std::memcpy(buffer, path.c_str(), path.size() + 1);
                result = 1;
            }
        }
        if (type == ARCSND_EVENT_WAV_NAME && data && count > 0) {
            char* buffer = static_cast<char*>(data);
            event.text.assign(buffer, strnlen(buffer, static_cast<size_t>(count)));
            const size_t n = std::min(wav_name.size(), static_cast<size_t>(count) - 1);
            std::memcpy(buffer, wav_name.data(), n);
            buffer[n] = '\0';
        }
        if (type == ARCSND_EVENT_LOAD_FAILED) result = -1;
        events_.push_back(std::move(event));
    }
    if (hook) hook(type, data, count);
    return result;
}

Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}

int32_t RecordingCallback(void*, int32_t type, void* data, int32_t count) {
    return TheRecorder().Handle(type, data, count);
}

int32_t GameIndex(const std::string& set_name) {
    const int32_t count = Engine().info_int(ARCSND_INFO_GAME_COUNT, 0);
    for (int32_t i = 0; i < count; ++i) {
        const char* name = Engine().info_str(ARCSND_TEXT_SET_NAME, i);
        if (name && set_name == name) return i;
    }
    return -1;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Engine().run(ARCSND_CMD_PUMP, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool PumpFrames(size_t frames, std::chrono::milliseconds timeout) {
    return PumpUntil([&] { return TheRecorder().AudioFrames() >= frames; }, timeout);
}

Peaks PeaksOf(const std::vector<int16_t>& frames, size_t first, size_t last) {
    Peaks peaks;
    for (size_t i = first; i < last && 2 * i + 1 < frames.size(); ++i) {
        peaks.left = std::max(peaks.left, std::abs(static_cast<int32_t>(frames[2 * i])));
        peaks.right = std::max(peaks.right, std::abs(static_cast<int32_t>(frames[2 * i + 1])));
    }
    return peaks;
}

void EngineTest::SetUp() {
    recorder_.Clear();
    recorder_.roms_dir = DemoRomsDir();
    recorder_.wav_name.clear();
    recorder_.hook = nullptr;
    const EngineLibrary& engine = Engine();
    engine.setoption(ARCSND_OPT_SAMPLE_RATE, 44100);
    engine.setoption(ARCSND_OPT_START_SONG, -1);
    engine.setoption(ARCSND_OPT_WAV_LOGGING, 0);
    engine.setoption(ARCSND_OPT_NORMALIZE, 0);
    engine.setoption(ARCSND_OPT_KEEP_NORMALIZE, 0);
    engine.setoption(ARCSND_OPT_VOLUME, 100);
    engine.setoption(ARCSND_OPT_FADE, 100);
    engine.setoption(ARCSND_OPT_STEREO_MIX, 0);
    engine.init(nullptr, &RecordingCallback);
}

void EngineTest::TearDown() {
    Engine().shutdown();
    recorder_.hook = nullptr;
}

void EngineTest::Restart() {
    Engine().shutdown();
    Engine().init(nullptr, &RecordingCallback);
    recorder_.Clear();
}

int32_t EngineTest::Load(const std::string& set_name) {
    return Engine().run(ARCSND_CMD_LOAD, GameIndex(set_name));
}

std::vector<int16_t> EngineTest::RenderSong(int32_t song, size_t frames,
                                            const std::function<void()>& after_start) {
    Engine().run(ARCSND_CMD_START_SONG, song);
    if (after_start) after_start();
    recorder_.Clear();
    EXPECT_TRUE(PumpFrames(frames));
    std::vector<int16_t> audio = recorder_.Audio();
    audio.resize(std::min(audio.size(), 2 * frames));
    return audio;
}
