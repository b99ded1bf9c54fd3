// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ssg.h"

#include <cmath>

namespace arcsnd::chips {

namespace {

constexpr double kFullLevel = 8192.0;
constexpr int kEnvelopeSteps = 32;
constexpr int kMaxLevel = kEnvelopeSteps - 1;

enum Register {
    kNoisePeriod = 6,
    kMixer = 7,
    kAmplitudeA = 8,
    kEnvelopeFine = 11,
    kEnvelopeCoarse = 12,
    kEnvelopeShape = 13,
};

enum ShapeBit {
    kShapeHold = 1,
    kShapeAlternate = 2,
    kShapeAttack = 4,
    kShapeContinue = 8,
};

}  // namespace

Ssg::Ssg(SsgVariant variant, double steps_per_frame)
    : variant_(variant),
      steps_per_frame_q16_(static_cast<uint32_t>(std::lround(steps_per_frame * 65536.0))) {
    // Both variants are kept as 32 levels; the AY's 16 levels (3 dB apart)
    // each fill two neighbouring entries, so that the envelope position maps
    // straight to a level either way.
    for (int level = 1; level < kEnvelopeSteps; ++level) {
        const double db_below_full =
            variant_ == SsgVariant::kYm2149 ? 1.5 * (kMaxLevel - level) : 3.0 * (15 - level / 2);
        level_table_[level] = (variant_ == SsgVariant::kAy8910 && level < 2)
                                  ? 0
                                  : static_cast<int32_t>(std::lround(
                                        kFullLevel * std::pow(10.0, -db_below_full / 20.0)));
    }
    level_table_[0] = 0;
    Reset();
}

void Ssg::Reset() {
    registers_.fill(0);
    tone_counter_.fill(0);
    tone_high_.fill(0);
    last_output_.fill(0);
    step_phase_q16_ = 0;
    noise_prescaler_ = 0;
    noise_counter_ = 0;
    noise_shift_ = 1;
    RestartEnvelope();
}

void Ssg::Write(int reg, int value) {
    reg &= 0x0F;
    registers_[reg] = static_cast<uint8_t>(value);
    if (reg == kEnvelopeShape) {
        RestartEnvelope();
    }
}

void Ssg::SetVoiceMuted(int voice, bool muted) {
    if (voice >= 0 && voice < kVoices) {
        muted_[voice] = muted;
    }
}

int Ssg::TonePeriod(int voice) const {
    const int period = registers_[2 * voice] | ((registers_[2 * voice + 1] & 0x0F) << 8);
    // The data sheets give no meaning to 0; it is taken as 1, the shortest.
    return period == 0 ? 1 : period;
}

void Ssg::RestartEnvelope() {
    envelope_counter_ = 0;
    envelope_position_ = 0;
    envelope_holding_ = false;
    envelope_rising_ = registers_[kEnvelopeShape] & kShapeAttack;
    envelope_level_ = envelope_rising_ ? 0 : kMaxLevel;
}

// One envelope step is 8 clocks times the period (one internal step times the
// period), so a whole 32-step cycle lasts 256 x period clocks on both variants.
void Ssg::StepEnvelope() {
    if (envelope_holding_) {
        return;
    }
    int period = registers_[kEnvelopeFine] | (registers_[kEnvelopeCoarse] << 8);
    if (period == 0) {
        period = 1;  // undocumented: taken as the shortest period
    }
    if (++envelope_counter_ < period) {
        return;
    }
    envelope_counter_ = 0;
    if (++envelope_position_ < kEnvelopeSteps) {
        envelope_level_ = envelope_rising_ ? envelope_position_ : kMaxLevel - envelope_position_;
        return;
    }
    // End of a cycle: the shape bits decide what follows.
    const int shape = registers_[kEnvelopeShape];
    if (!(shape & kShapeContinue)) {
        envelope_holding_ = true;
        envelope_level_ = 0;
        return;
    }
    if (shape & kShapeHold) {
        envelope_holding_ = true;
        const bool ends_high = ((shape & kShapeAttack) != 0) != ((shape & kShapeAlternate) != 0);
        envelope_level_ = ends_high ? kMaxLevel : 0;
        return;
    }
    if (shape & kShapeAlternate) {
        envelope_rising_ = !envelope_rising_;
    }
    envelope_position_ = 0;
    envelope_level_ = envelope_rising_ ? 0 : kMaxLevel;
}

void Ssg::Step(std::array<int32_t, kVoices>& level_sum) {
    for (int voice = 0; voice < kVoices; ++voice) {
        if (++tone_counter_[voice] >= TonePeriod(voice)) {
            tone_counter_[voice] = 0;
            tone_high_[voice] ^= 1;
        }
    }
    // The noise counter runs at half the tone counters' rate (clock / 16).
    noise_prescaler_ ^= 1;
    if (noise_prescaler_ == 0) {
        int period = registers_[kNoisePeriod] & 0x1F;
        if (period == 0) {
            period = 1;
        }
        if (++noise_counter_ >= period) {
            noise_counter_ = 0;
            // 17-bit register with taps at bits 0 and 3.
            const uint32_t feedback = (noise_shift_ ^ (noise_shift_ >> 3)) & 1;
            noise_shift_ = (noise_shift_ >> 1) | (feedback << 16);
        }
    }
    StepEnvelope();

    const int mixer = registers_[kMixer];
    const int noise_high = static_cast<int>(noise_shift_ & 1);
    for (int voice = 0; voice < kVoices; ++voice) {
        const int tone_pass = tone_high_[voice] | ((mixer >> voice) & 1);
        const int noise_pass = noise_high | ((mixer >> (voice + 3)) & 1);
        const int amplitude = registers_[kAmplitudeA + voice];
        const int level_index = (amplitude & 0x10)
                                    ? envelope_level_
                                    : ((amplitude & 0x0F) ? 2 * (amplitude & 0x0F) + 1 : 0);
        const int32_t level = level_table_[level_index];
        level_sum[voice] += (tone_pass & noise_pass) ? level : -level;
    }
}

void Ssg::Render(int32_t* out, size_t frames) {
    for (size_t frame = 0; frame < frames; ++frame) {
        step_phase_q16_ += steps_per_frame_q16_;
        const int steps = static_cast<int>(step_phase_q16_ >> 16);
        step_phase_q16_ &= 0xFFFF;
        int32_t mixed = 0;
        if (steps > 0) {
            std::array<int32_t, kVoices> level_sum{};
            for (int step = 0; step < steps; ++step) {
                Step(level_sum);
            }
            for (int voice = 0; voice < kVoices; ++voice) {
                last_output_[voice] = muted_[voice] ? 0 : level_sum[voice] / steps;
            }
        }
        for (int voice = 0; voice < kVoices; ++voice) {
            mixed += last_output_[voice];
        }
        out[frame] = mixed;
    }
}

void Ssg::RenderAdd(StereoSample* out, size_t frames) {
    if (mix_buffer_.size() < frames) mix_buffer_.resize(frames);
    Render(mix_buffer_.data(), frames);
    for (size_t frame = 0; frame < frames; ++frame) {
        out[frame].left += mix_buffer_[frame];
        out[frame].right += mix_buffer_[frame];
    }
}

}  // namespace arcsnd::chips
