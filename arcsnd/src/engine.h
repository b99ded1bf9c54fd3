// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "arcsnd.h"
#include "audio_output.h"
#include "audio_ring.h"
#include "catalogue.h"
#include "loaded_game.h"
#include "mixer.h"
#include "rom_loader.h"
#include "song_renderer.h"
#include "wav_writer.h"

// The engine behind the C interface: one per process.
//
// Locking: `mutex_` guards the loaded game, the sequencer, the mixer, the
// producer side of the ring and the WAV file. It is held only for short,
// self-contained steps and never while the program's callback runs, so the
// program may call in again from its callback, on any thread. Options and the
// values queries report are atomics. A render works on a copy of the game's
// player under a lock of its own, taking `mutex_` only to pick up the game
// and the mutes. The device thread sees only the ring and
// the `paused_` flag.
namespace arcsnd {

class Engine {
public:
    static Engine& Instance();

    int32_t Init(void* user, arcsnd_callback callback);
    int32_t Run(int32_t command, int32_t argument);
    void SetOption(int32_t option, int32_t value);
    int32_t InfoInt(int32_t query, int32_t argument);
    const char* InfoStr(int32_t query, int32_t argument);
    void Shutdown();

    int32_t Render(int32_t song, int32_t first_frame, int16_t* frames, int32_t frame_count);
    int32_t VoiceCount();
    const char* VoiceName(int32_t voice);
    void MuteVoice(int32_t voice, bool muted);

    ~Engine();

private:
    Engine() = default;

    const Catalogue& Games();
    int32_t Load(int32_t game);
    int32_t StartSong(int32_t song);
    int32_t Pump();
    void UnloadLocked();
    void RenderBlockLocked(int32_t frames, int16_t* out);
    void WriteToDevice(const int16_t* frames, int32_t block);  // with the mutex held
    std::optional<std::string> AskForFile(const std::string& name);
    std::string AskForWavName();
    int32_t Emit(int32_t type, void* data, int32_t count);

    // Set once by Init, read by every call.
    std::atomic<bool> initialised_{false};
    std::atomic<arcsnd_callback> callback_{nullptr};
    std::atomic<void*> user_{nullptr};

    std::mutex catalogue_mutex_;
    std::atomic<const Catalogue*> catalogue_{nullptr};
    std::vector<std::unique_ptr<Catalogue>> catalogues_;  // kept: their texts were handed out

    // Options.
    std::atomic<int32_t> start_song_{-1};
    std::atomic<bool> wav_logging_{false};
    std::atomic<bool> normalize_{false};
    std::atomic<int32_t> sample_rate_option_{44100};
    std::atomic<bool> keep_normalize_{false};
    std::atomic<int32_t> volume_{100};
    std::atomic<int32_t> fade_{100};
    std::atomic<int32_t> master_volume_{65535};  // of the device copy only
    std::vector<int16_t> device_frames_;         // scratch for a scaled device copy
    std::atomic<int32_t> stereo_mix_{0};

    // State the queries and the pump read without the lock.
    std::atomic<bool> loading_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> pump_busy_{false};
    std::atomic<int32_t> loaded_game_{-1};
    std::atomic<int32_t> highest_song_{0};
    std::atomic<int32_t> normalize_gain_{0};
    std::atomic<uint64_t> song_serial_{0};

    std::mutex mutex_;
    int32_t sample_rate_ = 44100;
    std::unique_ptr<AudioRing> ring_;
    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<Mixer> mixer_;
    std::shared_ptr<LoadedGame> game_;  // shared with the renderer's copy
    std::vector<bool> muted_voices_;    // of the loaded game, by voice
    std::unique_ptr<WavWriter> wav_;
    bool end_reported_ = false;
    std::vector<float> left_;
    std::vector<float> right_;

    // Renders run one at a time under `render_mutex_`, taken before `mutex_`
    // (never the other way round). The renderer picks up mutes when the
    // serial moves.
    std::mutex render_mutex_;
    std::unique_ptr<SongRenderer> renderer_;
    uint64_t renderer_mute_serial_ = 0;
    std::atomic<uint64_t> mute_serial_{0};

    // Used by the pump only (one pump at a time, see pump_busy_).
    std::vector<int16_t> pump_frames_;
    std::vector<int32_t> pump_blocks_;
};

}  // namespace arcsnd
