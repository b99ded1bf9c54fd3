// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/sn76489.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace arcsnd::chips {

namespace {

constexpr int32_t kFullLevel = 8192;
constexpr int kSilentAttenuation = 15;

}  // namespace

Sn76489::Sn76489(const Sn76489Options& options)
    : SoundChip({"Tone 1", "Tone 2", "Tone 3", "Noise"}), options_(options) {
    if (options_.noise_register_bits < 2 || options_.noise_register_bits > 31) {
        options_.noise_register_bits = 16;
    }
    // Each attenuation step is 2 dB; the last one switches the voice off.
    for (int step = 0; step < kSilentAttenuation; ++step) {
        level_table_[step] =
            static_cast<int32_t>(std::lround(kFullLevel * std::pow(10.0, -2.0 * step / 20.0)));
    }
    level_table_[kSilentAttenuation] = 0;
    Reset();
}

double Sn76489::SampleRate() const { return options_.clock_hz / 16.0 / kStepsPerFrame; }

void Sn76489::Reset() {
    period_.fill(0);
    attenuation_.fill(kSilentAttenuation);
    counter_.fill(0);
    output_high_.fill(1);
    stereo_mask_ = 0xFF;
    latched_register_ = 0;
    noise_toggle_ = 0;
    ResetNoise();
}

void Sn76489::ResetNoise() { noise_shift_ = 1u << (options_.noise_register_bits - 1); }

void Sn76489::Write(int port, int /*reg*/, int value) {
    if (port == 1) {
        stereo_mask_ = value & 0xFF;
        return;
    }
    WriteData(value & 0xFF);
}

// A byte with bit 7 set latches a register (voice in bits 6-5, volume when bit
// 4 is set) and carries its low four bits; a byte without it carries the high
// six bits of a tone period, or the whole value of a volume or noise register.
void Sn76489::WriteData(int value) {
    if (value & 0x80) {
        latched_register_ = (value >> 4) & 0x07;
    }
    const int voice = latched_register_ >> 1;
    const bool is_volume = latched_register_ & 1;
    if (is_volume) {
        attenuation_[voice] = value & 0x0F;
        return;
    }
    if (voice == kNoiseVoice) {
        period_[kNoiseVoice] = value & 0x07;
        ResetNoise();
        return;
    }
    if (value & 0x80) {
        period_[voice] = (period_[voice] & 0x3F0) | (value & 0x0F);
    } else {
        period_[voice] = (period_[voice] & 0x00F) | ((value & 0x3F) << 4);
    }
}

int Sn76489::EffectivePeriod(int period) const {
    if (period == 0 && options_.zero_period_is_0x400) {
        return 0x400;
    }
    return period;
}

void Sn76489::Step(std::array<int, kVoices>& high_sum) {
    for (int voice = 0; voice < kNoiseVoice; ++voice) {
        const int period = EffectivePeriod(period_[voice]);
        if (period <= 1) {
            // A period of 0 or 1 holds the output high: games play samples
            // through the volume register this way.
            output_high_[voice] = 1;
        } else if (--counter_[voice] <= 0) {
            counter_[voice] = period;
            output_high_[voice] ^= 1;
        }
        high_sum[voice] += output_high_[voice];
    }

    const int noise_rate = period_[kNoiseVoice] & 0x03;
    const int noise_period =
        noise_rate == 3 ? std::max(EffectivePeriod(period_[2]), 1) : (0x10 << noise_rate);
    if (--counter_[kNoiseVoice] <= 0) {
        counter_[kNoiseVoice] = noise_period;
        noise_toggle_ ^= 1;
        if (noise_toggle_) {
            const bool white = period_[kNoiseVoice] & 0x04;
            const uint32_t feedback =
                white ? (std::popcount(noise_shift_ & options_.noise_feedback_taps) & 1)
                      : (noise_shift_ & 1);
            noise_shift_ = (noise_shift_ >> 1) | (feedback << (options_.noise_register_bits - 1));
        }
    }
    high_sum[kNoiseVoice] += static_cast<int>(noise_shift_ & 1);
}

void Sn76489::Render(StereoSample* out, size_t frames) {
    // Gains are fixed for the whole call: writes only land between calls.
    std::array<int32_t, kVoices> left_gain{};
    std::array<int32_t, kVoices> right_gain{};
    for (int voice = 0; voice < kVoices; ++voice) {
        const int32_t level = VoiceMuted(voice) ? 0 : level_table_[attenuation_[voice]];
        const int32_t signed_level = options_.output_negated ? -level : level;
        left_gain[voice] = (stereo_mask_ & (0x10 << voice)) ? signed_level : 0;
        right_gain[voice] = (stereo_mask_ & (0x01 << voice)) ? signed_level : 0;
    }
    for (size_t frame = 0; frame < frames; ++frame) {
        std::array<int, kVoices> high_sum{};
        for (int step = 0; step < kStepsPerFrame; ++step) {
            Step(high_sum);
        }
        int32_t left = 0;
        int32_t right = 0;
        for (int voice = 0; voice < kVoices; ++voice) {
            // high_sum runs 0..kStepsPerFrame: map it to -1..+1 of the level.
            const int bipolar = 2 * high_sum[voice] - kStepsPerFrame;
            left += left_gain[voice] * bipolar;
            right += right_gain[voice] * bipolar;
        }
        out[frame].left = left / kStepsPerFrame;
        out[frame].right = right / kStepsPerFrame;
    }
}

}  // namespace arcsnd::chips
