// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

#include "envelope.h"
#include "instrument.h"

// Pieces the boards share: pitch and pan maths, vibrato and the noise voice.
namespace arcsnd {

inline float NoteHz(float pitch) { return 440.0f * std::exp2((pitch - 69.0f) / 12.0f); }

// Per-frame increment of a 32-bit phase (2^32 = one cycle); a frequency above
// the sample rate wraps instead of overflowing.
inline uint32_t PhaseStep(double hz, double sample_rate) {
    double cycles = hz / sample_rate;
    cycles -= std::floor(cycles);
    return static_cast<uint32_t>(cycles * 4294967296.0);
}

struct PanGains {
    float left = 0.7071f;
    float right = 0.7071f;
};

// Constant power: a centred voice is 3 dB down on each side.
inline PanGains PanOf(float pan) {
    constexpr float kQuarterTurn = 1.5707963f;
    return {std::cos(pan * kQuarterTurn), std::sin(pan * kQuarterTurn)};
}

// Vibrato as a frequency factor, advanced once per rendered chunk.
class Vibrato {
public:
    void Start(const Instrument& instrument) {
        depth_cents_ = instrument.vibrato_depth;
        rate_hz_ = instrument.vibrato_rate * 0.1f;
        phase_ = 0.0f;
        delay_s_ = 0.25f;  // vibrato sets in after the note's attack
    }
    float Advance(int32_t frames, float sample_rate) {
        if (depth_cents_ == 0) return 1.0f;
        const float seconds = frames / sample_rate;
        if (delay_s_ > 0.0f) {
            delay_s_ -= seconds;
            return 1.0f;
        }
        phase_ += seconds * rate_hz_;
        phase_ -= std::floor(phase_);
        return std::exp2(depth_cents_ * std::sin(phase_ * 6.2831853f) / 1200.0f);
    }

private:
    float depth_cents_ = 0.0f;
    float rate_hz_ = 5.0f;
    float phase_ = 0.0f;
    float delay_s_ = 0.0f;
};

// What every tone voice keeps: its envelope, its vibrato, its output gains
// and the rate it renders at.
class VoiceBase {
public:
    void NoteOff() { envelope_.Release(); }
    void Stop() { envelope_.Stop(); }

protected:
    // Starts the envelope of `shape` and the vibrato of `instrument`, and pans
    // the voice at `gain`.
    void Begin(const Instrument& shape, const Instrument& instrument, float gain, float pan,
               float sample_rate) {
        sample_rate_ = sample_rate;
        envelope_.Start(shape, sample_rate);
        vibrato_.Start(instrument);
        const PanGains gains = PanOf(pan);
        left_ = gains.left * gain;
        right_ = gains.right * gain;
    }

    Envelope envelope_;
    Vibrato vibrato_;
    float sample_rate_ = 44100.0f;
    float left_ = 0.0f;
    float right_ = 0.0f;
};

// A 15-bit noise shift register clocked at a pitch-dependent rate; plays the
// drums of a kit instrument.
class NoiseVoice {
public:
    void NoteOn(const Instrument& instrument, int32_t pitch, float gain, float pan,
                float sample_rate) {
        Instrument shape = instrument;
        float clock_hz = 0.0f;
        if (instrument.Kit()) {
            switch (pitch) {
                case kKick:
                    clock_hz = 900.0f, shape.decay = 8, shape.sustain = 0;
                    break;
                case kSnare:
                    clock_hz = 7000.0f, shape.decay = 15, shape.sustain = 0;
                    break;
                case kOpenHat:
                    clock_hz = 15000.0f, shape.decay = 25, shape.sustain = 0, gain *= 0.6f;
                    break;
                case kCrash:
                    clock_hz = 12000.0f, shape.decay = 80, shape.sustain = 0, gain *= 0.7f;
                    break;
                default:
                    clock_hz = 16000.0f, shape.decay = 4, shape.sustain = 0, gain *= 0.6f;
                    break;
            }
            shape.attack = 0;
        } else {
            clock_hz = NoteHz(static_cast<float>(pitch)) * 16.0f;
        }
        step_ = static_cast<uint32_t>(std::fmin(clock_hz / sample_rate, 8.0f) * 65536.0f);
        envelope_.Start(shape, sample_rate);
        const PanGains gains = PanOf(pan);
        left_ = gains.left * gain;
        right_ = gains.right * gain;
    }
    void NoteOff() { envelope_.Release(); }
    void Stop() { envelope_.Stop(); }
    bool Active() const { return envelope_.Active(); }

    void Render(float* left, float* right, int32_t frames) {
        for (int32_t i = 0; i < frames && envelope_.Active(); ++i) {
            phase_ += step_;
            while (phase_ >= 65536) {
                phase_ -= 65536;
                const uint32_t bit = (lfsr_ ^ (lfsr_ >> 1)) & 1;
                lfsr_ = (lfsr_ >> 1) | (bit << 14);
            }
            const float sample = (lfsr_ & 1) ? envelope_.Next() : -envelope_.Next();
            left[i] += sample * left_;
            right[i] += sample * right_;
        }
    }

private:
    Envelope envelope_;
    uint32_t lfsr_ = 0x4000;
    uint32_t phase_ = 0;
    uint32_t step_ = 0;
    float left_ = 0.0f;
    float right_ = 0.0f;
};

}  // namespace arcsnd
