// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "instrument.h"
#include "sample_rom.h"

// A sound board's synthesiser: a fixed set of voices that the sequencer
// starts and releases, rendered as stereo float samples.
namespace arcsnd {

class Board {
public:
    virtual ~Board() = default;
    virtual int32_t VoiceCount() const = 0;
    // `gain` 0..1, `pan` 0 left .. 1 right. An unknown voice is ignored.
    virtual void NoteOn(int32_t voice, const Instrument& instrument, int32_t pitch, float gain,
                        float pan) = 0;
    virtual void NoteOff(int32_t voice) = 0;
    // Adds `frames` frames to `left` and `right`.
    virtual void Render(float* left, float* right, int32_t frames) = 0;
    // Silences every voice at once.
    virtual void Reset() = 0;

    // "Square 1", "FM 3", "PCM 8"; empty outside.
    virtual std::string VoiceName(int32_t voice) const = 0;
    // A muted voice keeps running but is not heard, so it comes back in step.
    void SetVoiceMuted(int32_t voice, bool muted);

protected:
    struct RenderTarget {
        float* left;
        float* right;
    };
    // Where voice `voice` adds its next `frames` frames: `left` and `right`,
    // or a scratch buffer thrown away while the voice is muted.
    RenderTarget TargetOf(int32_t voice, float* left, float* right, int32_t frames);

private:
    uint64_t muted_voices_ = 0;  // bit n: voice n is muted
    std::vector<float> discarded_left_;
    std::vector<float> discarded_right_;
};

// `samples` must outlive the board (PCM board only; may be null otherwise).
std::unique_ptr<Board> MakeBoard(SynthKind kind, int32_t sample_rate, const SampleBank* samples);

std::unique_ptr<Board> MakePsgBoard(int32_t sample_rate);
std::unique_ptr<Board> MakeFmBoard(int32_t sample_rate);
std::unique_ptr<Board> MakePcmBoard(int32_t sample_rate, const SampleBank* samples);

}  // namespace arcsnd
