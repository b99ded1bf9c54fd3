// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board.h"
#include "program_rom.h"
#include "sequence_code.h"
#include "song_player.h"

// Plays one song of a program ROM on a board: steps the tracks' byte code
// 240 times a second and renders the board in between.
namespace arcsnd {

class Sequencer : public SongPlayer {
public:
    // `program` and `board` must outlive the sequencer.
    Sequencer(const ProgramData& program, Board& board, int32_t sample_rate);

    // Starts `song` from its beginning. A number without a song plays
    // silence and ends at once (after the usual tail).
    void Start(int32_t song) override;
    // Adds the next `frames` frames of the song to `left` and `right`.
    void Render(float* left, float* right, int32_t frames) override;

    // The song has played its last note and its tail; never for a looping song.
    bool Ended() const override { return end_frame_ >= 0 && frames_played_ >= end_frame_; }
    int64_t EndFrame() const override { return end_frame_; }
    int64_t FramesPlayed() const { return frames_played_; }

    int32_t VoiceCount() const override { return board_.VoiceCount(); }
    std::string VoiceName(int32_t voice) const override { return board_.VoiceName(voice); }
    void SetVoiceMuted(int32_t voice, bool muted) override { board_.SetVoiceMuted(voice, muted); }

private:
    struct Repeat {
        uint32_t pc = 0;
        int32_t count = 0;
    };
    struct Track {
        uint32_t pc = 0;
        int32_t voice = 0;
        bool active = false;
        int32_t wait_ticks = 0;
        int32_t gate_ticks = 0;
        Instrument instrument;
        int32_t volume = 100;
        int32_t pan = 64;
        int32_t gate_percent = 90;
        int64_t segno = -1;
        std::array<Repeat, seq::kMaxRepeatDepth> repeats;
        int32_t depth = 0;
    };

    void Tick();
    void Execute(Track& track);
    int64_t FrameOfTick(int64_t tick) const { return tick * sample_rate_ / seq::kTicksPerSecond; }

    const ProgramData& program_;
    Board& board_;
    int64_t sample_rate_;
    std::vector<Track> tracks_;
    int32_t ticks_per_16th_ = 24;
    float song_level_ = 1.0f;
    int64_t tick_ = 0;
    int64_t next_tick_frame_ = 0;
    int64_t frames_played_ = 0;
    int64_t end_frame_ = -1;
};

}  // namespace arcsnd
