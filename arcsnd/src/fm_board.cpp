// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "board.h"
#include "voice_parts.h"

namespace arcsnd {

namespace {

constexpr int32_t kFmVoices = 6;
constexpr float kVoiceLevel = 0.42f;
constexpr int32_t kSineBits = 12;
constexpr int32_t kSineSize = 1 << kSineBits;

// Built on the first call as a function-local static: 4096 samples of one sine cycle.
const std::array<float, kSineSize>& SineTable() {
    static const std::array<float, kSineSize> table = [] {
        std::array<float, kSineSize> t{};
        for (int32_t i = 0; i < kSineSize; ++i) t[i] = std::sin(6.2831853f * i / kSineSize);
        return t;
    }();
    return table;
}

// The phase is a 32-bit fraction of a cycle and its top 12 bits pick the entry: 0x40000000 is
// entry 1024, a quarter cycle, giving 1.0.
inline float Sine(uint32_t phase) { return SineTable()[phase >> (32 - kSineBits)]; }

// Two operators: a modulator with feedback whose depth follows the note's
// envelope, so notes are brighter as they start, and a carrier.
class FmVoice : public VoiceBase {
public:
    void NoteOn(const Instrument& instrument, int32_t pitch, float gain, float pan,
                float sample_rate) {
        hz_ = NoteHz(static_cast<float>(pitch));
        // Ratios come in half steps: a value of 3 gives 1.5, and 0 is treated as 1, giving 0.5.
        modulator_ratio_ = std::max<uint8_t>(1, instrument.a) * 0.5f;
        carrier_ratio_ = std::max<uint8_t>(1, instrument.b) * 0.5f;
        // Depth and feedback are in phase units, where 2^32 is one cycle: c = 127 shifts the
        // carrier by up to one cycle, and d = 7 feeds back up to a quarter cycle.
        depth_ = instrument.c / 127.0f * 4294967296.0f;
        feedback_ = instrument.d / 7.0f * 0.25f * 4294967296.0f;
        Begin(instrument, instrument, gain, pan, sample_rate);
    }

    void Render(float* left, float* right, int32_t frames) {
        if (!envelope_.Active()) return;
        // Vibrato advances once per call, so the pitch is constant within a block.
        const float hz = vibrato_.Advance(frames, sample_rate_) * hz_;
        const uint32_t carrier_step = PhaseStep(hz * carrier_ratio_, sample_rate_);
        const uint32_t modulator_step = PhaseStep(hz * modulator_ratio_, sample_rate_);
        for (int32_t i = 0; i < frames; ++i) {
            const float level = envelope_.Next();
            modulator_phase_ += modulator_step;
            carrier_phase_ += carrier_step;
            const uint32_t fed_back =
                modulator_phase_ +
                static_cast<uint32_t>(static_cast<int64_t>(last_modulator_ * feedback_));
            last_modulator_ = Sine(fed_back);
            // Modulation depth is scaled by the envelope level, so it fades with the note.
            const int64_t offset = static_cast<int64_t>(last_modulator_ * depth_ * level);
            const float sample = Sine(carrier_phase_ + static_cast<uint32_t>(offset)) * level;
            left[i] += sample * left_;
            right[i] += sample * right_;
        }
    }

private:
    uint32_t carrier_phase_ = 0;
    uint32_t modulator_phase_ = 0;
    float last_modulator_ = 0.0f;
    float hz_ = 440.0f;
    float modulator_ratio_ = 1.0f;
    float carrier_ratio_ = 1.0f;
    float depth_ = 0.0f;
    float feedback_ = 0.0f;
};

class FmBoard final : public Board {
public:
    explicit FmBoard(int32_t sample_rate) : sample_rate_(static_cast<float>(sample_rate)) {
        // Called here so the table is built before the first render, not on the audio path.
        SineTable();
    }

    // Voices 0 to 5 are FM and voice 6 is noise; NoteOn and NoteOff ignore any other index.
    int32_t VoiceCount() const override { return kFmVoices + 1; }

    void NoteOn(int32_t voice, const Instrument& instrument, int32_t pitch, float gain,
                float pan) override {
        if (voice >= 0 && voice < kFmVoices) {
            voices_[voice].NoteOn(instrument, pitch, gain * kVoiceLevel, pan, sample_rate_);
        } else if (voice == kFmVoices) {
            noise_.NoteOn(instrument, pitch, gain * kVoiceLevel, pan, sample_rate_);
        }
    }
    void NoteOff(int32_t voice) override {
        if (voice >= 0 && voice < kFmVoices) voices_[voice].NoteOff();
        if (voice == kFmVoices) noise_.NoteOff();
    }
    void Reset() override {
        // Fresh voices: a song sounds the same every time it starts.
        voices_.fill(FmVoice{});
        noise_ = NoiseVoice{};
    }
    void Render(float* left, float* right, int32_t frames) override {
        for (int32_t v = 0; v < kFmVoices; ++v) {
            const RenderTarget to = TargetOf(v, left, right, frames);
            voices_[v].Render(to.left, to.right, frames);
        }
        const RenderTarget to = TargetOf(kFmVoices, left, right, frames);
        noise_.Render(to.left, to.right, frames);
    }
    std::string VoiceName(int32_t voice) const override {
        // Names are 1-based (voice 0 is "FM 1"); an unknown voice gets an empty name.
        if (voice >= 0 && voice < kFmVoices) return "FM " + std::to_string(voice + 1);
        return voice == kFmVoices ? "Noise" : std::string();
    }

private:
    float sample_rate_;
    std::array<FmVoice, kFmVoices> voices_;
    NoiseVoice noise_;
};

}  // namespace

std::unique_ptr<Board> MakeFmBoard(int32_t sample_rate) {
    return std::make_unique<FmBoard>(sample_rate);
}

}  // namespace arcsnd
