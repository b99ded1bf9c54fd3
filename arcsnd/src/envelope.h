// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>

#include "instrument.h"

namespace arcsnd {

// Attack-decay-sustain-release envelope, one step per output frame: a linear
// attack, then exponential decay towards the sustain level and exponential
// release towards silence.
class Envelope {
public:
    // Attack length is attack × 2 ms: attack 50 at 44100 Hz gives 4410 frames and a step of about
    // 0.000227, with at least one frame. The level is not reset, so a retriggered note climbs from
    // where it was.
    void Start(const Instrument& instrument, float sample_rate) {
        const float attack_frames = std::max(1.0f, instrument.attack * 0.002f * sample_rate);
        attack_step_ = 1.0f / attack_frames;
        decay_coef_ = Coefficient(instrument.decay * 0.01f, sample_rate);
        release_coef_ = Coefficient(instrument.release * 0.01f, sample_rate);
        sustain_ = instrument.sustain / 127.0f;
        stage_ = Stage::Attack;
    }
    // Moves an active note to release from any stage, attack included.
    void Release() {
        if (stage_ != Stage::Off) stage_ = Stage::Release;
    }
    void Stop() {
        stage_ = Stage::Off;
        level_ = 0.0f;
    }
    bool Active() const { return stage_ != Stage::Off; }
    float Level() const { return level_; }

    float Next() {
        switch (stage_) {
            case Stage::Off:
                return 0.0f;
            case Stage::Attack:
                level_ += attack_step_;
                if (level_ >= 1.0f) {
                    level_ = 1.0f;
                    stage_ = Stage::Decay;
                }
                break;
            case Stage::Decay:
                // Moves geometrically towards sustain. With sustain 0 the note stops once it falls
                // below kSilent; any other sustain holds until Release.
                level_ = sustain_ + (level_ - sustain_) * decay_coef_;
                if (sustain_ <= 0.0f && level_ < kSilent) Stop();
                break;
            case Stage::Release:
                level_ *= release_coef_;
                if (level_ < kSilent) Stop();
                break;
        }
        return level_;
    }

private:
    enum class Stage {
        Off,
        Attack,
        Decay,
        Release
    };
    static constexpr float kSilent = 1.0e-4f;

    // The time constant is a quarter of `seconds`, so e^-4, about 1.8%, is left after `seconds`.
    // For 0.5 s at 44100 Hz this gives 5512.5 frames and a coefficient of about 0.99982.
    static float Coefficient(float seconds, float sample_rate) {
        const float frames =
            std::max(1.0f, seconds * sample_rate / 4.0f);  // reaches ~2% in `seconds`
        return std::exp(-1.0f / frames);
    }

    Stage stage_ = Stage::Off;
    float level_ = 0.0f;
    float attack_step_ = 1.0f;
    float decay_coef_ = 0.0f;
    float release_coef_ = 0.0f;
    float sustain_ = 1.0f;
};

}  // namespace arcsnd
