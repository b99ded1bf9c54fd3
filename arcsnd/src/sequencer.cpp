// SPDX-License-Identifier: GPL-3.0-or-later
#include "sequencer.h"

#include <algorithm>

namespace arcsnd {

namespace {

// Commands one track may run in one tick before it is taken for stuck (a
// loop without a note).
constexpr int32_t kMaxCommandsPerTick = 512;

}  // namespace

Sequencer::Sequencer(const ProgramData& program, Board& board, int32_t sample_rate)
    : program_(program), board_(board), sample_rate_(sample_rate) {}

// Start resets every piece of playback state and the board first, so calling it again mid-song
// replays from the top with no leftover notes, waits or repeat stacks.
void Sequencer::Start(int32_t song) {
    board_.Reset();
    tracks_.clear();
    tick_ = 0;
    next_tick_frame_ = 0;
    frames_played_ = 0;
    end_frame_ = -1;
    const SongHeader* header = program_.Find(song);
    if (!header) {
        // With no song there are no tracks, so Tick never finds an active one; fixing the end here
        // at frame 0 plus the tail lets Ended() turn true once that tail has rendered.
        end_frame_ = FrameOfTick(0) + seq::kEndTailMs * sample_rate_ / 1000;
        return;
    }
    ticks_per_16th_ = header->ticks_per_16th;
    // A header level of 127 gives 1.0 and 0 gives silence.
    song_level_ = header->level / 127.0f;
    for (const TrackRef& ref : header->tracks) {
        Track track;
        track.pc = ref.offset;
        track.voice = ref.voice;
        track.active = true;
        tracks_.push_back(track);
    }
}

void Sequencer::Render(float* left, float* right, int32_t frames) {
    while (frames > 0) {
        // next_tick_frame_ starts at 0, so the first Render runs tick 0 before any sample and new
        // notes sound from frame 0.
        if (frames_played_ >= next_tick_frame_) {
            Tick();
            ++tick_;
            // Each tick's frame is computed from the absolute tick count with integer division, so
            // rounding never accumulates: spacing may differ by one frame but never drifts.
            next_tick_frame_ = FrameOfTick(tick_);
        }
        const int32_t n =
            static_cast<int32_t>(std::min<int64_t>(frames, next_tick_frame_ - frames_played_));
        // When two ticks fall on the same frame, n is 0; the loop goes round again and runs the
        // next tick without rendering.
        if (n <= 0) continue;
        board_.Render(left, right, n);
        left += n;
        right += n;
        frames -= n;
        frames_played_ += n;
    }
}

void Sequencer::Tick() {
    bool any_active = false;
    for (Track& track : tracks_) {
        // The note-off comes before Execute, so a note whose gate ends on the tick the next note
        // starts is released before the new note-on.
        if (track.gate_ticks > 0 && --track.gate_ticks == 0) board_.NoteOff(track.voice);
        if (!track.active) continue;
        if (track.wait_ticks > 0) --track.wait_ticks;
        // A fresh track has wait 0 and runs on its first tick; otherwise a note or rest of L
        // sixteenths runs the next command L * ticks_per_16th_ ticks later.
        if (track.wait_ticks == 0) Execute(track);
        any_active = any_active || track.active;
    }
    // The end is fixed once, at the first tick with no active track; a song whose tracks jump back
    // to a segno stays active, so end_frame_ stays -1.
    if (!any_active && end_frame_ < 0) {
        end_frame_ = FrameOfTick(tick_) + seq::kEndTailMs * sample_rate_ / 1000;
    }
}

void Sequencer::Execute(Track& track) {
    const std::vector<uint8_t>& code = program_.bytes;
    const uint32_t size = static_cast<uint32_t>(code.size());
    // Reading past the code yields -1, which stops the track as an op, and becomes length 1 as an
    // argument.
    auto next = [&]() -> int32_t { return track.pc < size ? code[track.pc++] : -1; };
    auto stop = [&]() {
        track.active = false;
        if (track.gate_ticks > 0) {
            track.gate_ticks = 0;
            board_.NoteOff(track.voice);
        }
    };

    // Only a note, a rest or a stop returns; 512 other commands in one tick end the loop, so a
    // loop of setting commands cannot hang Tick.
    for (int32_t budget = kMaxCommandsPerTick; budget > 0; --budget) {
        const int32_t op = next();
        if (op < 0) return stop();
        if (op < 0x80) {
            const int32_t length = std::max(1, next());
            // Example: level 127, volume 100, trim 127 gives 1.0 * 0.787 * 1.0, about 0.79.
            const float gain =
                song_level_ * (track.volume / 127.0f) * (track.instrument.trim / 127.0f);
            board_.NoteOn(track.voice, track.instrument, op, gain, track.pan / 127.0f);
            track.wait_ticks = length * ticks_per_16th_;
            // Example: length 2 at 24 ticks per 16th waits 48 ticks; gate 90 releases after 43.
            // The floor of 1 keeps a zero gate, which Tick never counts down, from leaving the
            // note held.
            track.gate_ticks = std::max(1, track.wait_ticks * track.gate_percent / 100);
            return;
        }
        switch (op) {
            case seq::kRest: {
                const int32_t length = std::max(1, next());
                track.wait_ticks = length * ticks_per_16th_;
                return;
            }
            case seq::kInstrument: {
                const int32_t number = next();
                // An instrument number outside the table is ignored and the track keeps its
                // current instrument.
                if (number >= 0 && number < static_cast<int32_t>(program_.instruments.size())) {
                    track.instrument = program_.instruments[number];
                }
                break;
            }
            case seq::kVolume:
                track.volume = std::clamp(next(), 0, 127);
                break;
            case seq::kPan:
                track.pan = std::clamp(next(), 0, 127);
                break;
            case seq::kGate:
                // At 100 the gate equals the wait, and the note-off still precedes the next note
                // in Tick.
                track.gate_percent = std::clamp(next(), 1, 100);
                break;
            case seq::kRepeat: {
                const int32_t count = next();
                if (track.depth < seq::kMaxRepeatDepth && count > 0) {
                    // The saved pc points just past the count byte, at the first command of the
                    // body.
                    track.repeats[track.depth++] = {track.pc, count};
                }
                break;
            }
            case seq::kRepeatEnd:
                if (track.depth > 0) {
                    Repeat& repeat = track.repeats[track.depth - 1];
                    // A count of 3 plays the body three times: the end marker jumps back at 2 and
                    // 1 and pops the entry at 0.
                    if (--repeat.count > 0) {
                        track.pc = repeat.pc;
                    } else {
                        --track.depth;
                    }
                }
                break;
            case seq::kSegno:
                track.segno = track.pc;
                break;
            case seq::kEnd:
                if (track.segno < 0) return stop();
                // Jumping to the segno drops every open repeat, since the saved positions belong
                // to the pass being left.
                track.pc = static_cast<uint32_t>(track.segno);
                track.depth = 0;
                break;
            default:
                return stop();
        }
    }
    stop();  // a loop without notes: the track is silenced
}

}  // namespace arcsnd
