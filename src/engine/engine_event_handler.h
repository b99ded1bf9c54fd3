// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine_event_effects.h"
#include "engine/engine_events.h"
#include "engine/engine_view.h"

struct PlayerState;
struct Settings;

// Receives every engine event, on whichever thread the engine raises it.
//
// - Effects on the player (state and windows) are carried out on the UI
//   thread in arrival order: an event raised on another thread is queued and
//   handed over; one raised on the UI thread first lets the queued ones take
//   effect, then takes effect in place and lets the UI thread process its
//   window messages (not for types 4 and 10), so that the windows stay alive
//   during a long engine call such as a game load.
// - Requests for a ROM file (10) and a WAV name (11) are answered before the
//   call returns, from an EngineView: a fresh one on the UI thread, the last
//   published one elsewhere.
// - Audio blocks (9) are measured where they arrive; only a clip report goes
//   to the UI thread, and at most one is waiting at a time.
//
// Lives on the UI thread. The seams are set before the handler is installed
// with SetEngineEventSink.
class EngineEventHandler final : public QObject, public EngineEventSink {
public:
    struct RomFileResult {
        int32_t found = 0;          // 1 found, 0 not
        std::string last_rom_name;  // the buffer's text afterwards
    };
    // Looks for the file named in the buffer (`capacity` bytes) in the ROM
    // directories and may replace the name with its path.
    using RomFileFinder = std::function<RomFileResult(char* name_buffer, int32_t capacity,
                                                      const std::vector<std::string>& rom_path,
                                                      const std::string& app_dir)>;
    // Measures a block of interleaved stereo frames and stores its levels;
    // true when the levels reaching the meter now are at full scale. Must not
    // allocate: it runs for every rendered block.
    using AudioBlockSink = std::function<bool(const int16_t* frames, int32_t frame_count)>;
    // Told of every rendered block, before its levels are measured, on the
    // thread that renders it: it must be short.
    using BlockNotice = std::function<void()>;
    // The name of the next WAV file.
    // Builds the name for a buffer of `capacity` bytes, terminator included.
    using WavNameBuilder = std::function<std::string(const EngineView& view, int32_t capacity)>;

    EngineEventHandler(PlayerState& state, const Settings& settings, EngineEventTarget& target,
                       QObject* parent = nullptr);

    void SetRomFileFinder(RomFileFinder finder) { find_rom_file_ = std::move(finder); }
    void SetAudioBlockSink(AudioBlockSink sink) { audio_block_ = std::move(sink); }
    void SetWavNameBuilder(WavNameBuilder builder) { wav_name_ = std::move(builder); }
    void SetBlockNotice(BlockNotice notice) { block_notice_ = std::move(notice); }

    // Any thread. Never throws.
    int32_t HandleEngineEvent(int32_t type, void* data, int32_t count) override;

    // UI thread: carries out the effects of the events handed over so far.
    void ProcessPendingEvents();
    // UI thread: takes a new view for requests raised on other threads. The
    // handler does so after every event's effects; the player after its own
    // changes to what the view holds.
    void PublishView();

private:
    bool OnUiThread() const;
    std::shared_ptr<const EngineView> PublishedView();
    int32_t AnswerRomFile(char* buffer, int32_t capacity, const EngineView& view,
                          std::string& last_rom_name);
    void Enqueue(EngineEventRecord&& record);
    void Apply(const EngineEventRecord& record);

    PlayerState& state_;
    const Settings& settings_;
    EngineEventTarget& target_;
    RomFileFinder find_rom_file_;
    AudioBlockSink audio_block_;
    WavNameBuilder wav_name_;
    BlockNotice block_notice_;

    std::mutex queue_mutex_;
    std::deque<EngineEventRecord> pending_;
    bool drain_posted_ = false;
    std::atomic<bool> clip_pending_{false};

    std::mutex view_mutex_;
    std::shared_ptr<const EngineView> view_;
};
