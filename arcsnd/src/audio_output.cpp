// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio_output.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace arcsnd {

namespace {

// Each frame is two int16 samples (4 bytes), so the frames read end at out + 2 * done and the rest
// are zeroed as silence. For example, 1024 frames asked with 600 read leaves 424 * 4 = 1696 bytes
// zeroed. While paused, the ring is not drained, so output later resumes where it stopped.
void FillFromRing(AudioRing& ring, const std::atomic<bool>& paused, int16_t* out, uint32_t frames) {
    uint32_t done = 0;
    if (!paused.load(std::memory_order_acquire)) done = ring.Read(out, frames);
    if (done < frames) std::memset(out + 2 * done, 0, (frames - done) * 4);
}

// Plays the ring through an SDL device whose callback pulls frames on SDL's audio thread. The ring
// and the pause flag are only referenced, so they must outlive this object.
class SdlOutput final : public AudioOutput {
public:
    SdlOutput(AudioRing& ring, const std::atomic<bool>& paused) : ring_(ring), paused_(paused) {}
    // Closing the device first stops the callback before the driver and then the subsystem are
    // shut down.
    ~SdlOutput() override {
        if (device_) SDL_CloseAudioDevice(device_);
        SDL_AudioQuit();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::string Driver() const override { return driver_; }

    bool Open(int32_t sample_rate) {
        // The program owns the process's signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Remembered so the destructor quits the audio subsystem only when this object started it.
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (subsystem_ && OpenDevice(sample_rate)) return true;
        // No usable sound device: the dummy driver keeps time without one.
        SDL_AudioQuit();
        // If even the dummy driver fails, Open returns false and AudioOutput::Open falls back to
        // ClockOutput.
        if (SDL_AudioInit("dummy") != 0) return false;
        return OpenDevice(sample_rate);
    }

private:
    bool OpenDevice(int32_t sample_rate) {
        SDL_AudioSpec wanted{};
        wanted.freq = sample_rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        // About 46 ms a period: the pump keeps 100 ms ahead in the ring, so a
        // longer period costs no underrun and wakes the device thread half as often.
        wanted.samples = sample_rate > 24000 ? 2048 : 1024;
        wanted.callback = &SdlOutput::Callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // With no allowed changes, SDL converts to the wanted rate, format and channel count, so
        // the callback can count on 4-byte stereo int16 frames.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) return false;
        const char* name = SDL_GetCurrentAudioDriver();
        driver_ = name ? name : "sdl";
        // SDL opens devices paused; unpausing starts the callbacks.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    static void Callback(void* user, Uint8* stream, int length) {
        auto* self = static_cast<SdlOutput*>(user);
        // SDL gives the length in bytes; dividing by 4 turns it into stereo frames.
        FillFromRing(self->ring_, self->paused_, reinterpret_cast<int16_t*>(stream),
                     static_cast<uint32_t>(length) / 4);
    }

    AudioRing& ring_;
    const std::atomic<bool>& paused_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    std::string driver_;
};

// Consumes the ring by the clock, as a device would, when SDL cannot play.
class ClockOutput final : public AudioOutput {
public:
    ClockOutput(int32_t sample_rate, AudioRing& ring, const std::atomic<bool>& paused)
        : sample_rate_(sample_rate), ring_(ring), paused_(paused), thread_([this] { Run(); }) {}
    ~ClockOutput() override {
        stop_.store(true);
        thread_.join();
    }
    std::string Driver() const override { return "clock"; }

private:
    // Every 10 ms it takes as many frames as the elapsed time calls for, so the producer sees the
    // ring drain at the real rate. For example, 10.5 ms at 44100 Hz gives 10500 * 44100 / 1000000
    // = 463 frames. Counting from the fixed start keeps sleep overshoot from adding up as drift.
    void Run() {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        int64_t consumed = 0;
        std::vector<int16_t> scratch;
        while (!stop_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const int64_t due =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start)
                    .count() *
                sample_rate_ / 1000000;
            // Capped at 65536 frames per pass, so a long stall never sizes scratch past that.
            // Because consumed grows only by the capped amount, the remainder is taken on later
            // passes.
            const uint32_t frames =
                static_cast<uint32_t>(std::min<int64_t>(due - consumed, 1 << 16));
            scratch.resize(frames * 2);
            FillFromRing(ring_, paused_, scratch.data(), frames);
            consumed += frames;
        }
    }

    // 64 bits, so that elapsed microseconds times the rate does not overflow.
    int64_t sample_rate_;
    AudioRing& ring_;
    const std::atomic<bool>& paused_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(int32_t sample_rate, AudioRing& ring,
                                               const std::atomic<bool>& paused) {
    auto sdl = std::make_unique<SdlOutput>(ring, paused);
    if (sdl->Open(sample_rate)) return sdl;
    // The SDL object is torn down, quitting its audio subsystem, before the clock thread starts.
    sdl.reset();
    return std::make_unique<ClockOutput>(sample_rate, ring, paused);
}

}  // namespace arcsnd
