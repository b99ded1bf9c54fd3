// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "chips/sound_chip.h"

namespace arcsnd::chips {

// The chip variant as a VGM header describes it: the noise shift register's
// feedback taps and width, and whether a tone period of 0 means 0x400.
struct Sn76489Options {
    uint32_t clock_hz = 3579545;
    uint16_t noise_feedback_taps = 0x0009;
    int noise_register_bits = 16;
    bool zero_period_is_0x400 = false;
    bool output_negated = false;
};

// TI SN76489 PSG (and the Sega VDP's copy): three square-wave tones and one
// noise voice, 2 dB attenuation steps, optional Game Gear stereo. Port 0 takes
// the data byte; port 1 the Game Gear stereo mask.
class Sn76489 final : public SoundChip {
public:
    explicit Sn76489(const Sn76489Options& options);

    double SampleRate() const override;
    void Reset() override;
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;

    // Internal steps (clock / 16) averaged into one output frame.
    static constexpr int kStepsPerFrame = 4;

private:
    static constexpr int kVoices = 4;
    static constexpr int kNoiseVoice = 3;

    void WriteData(int value);
    void ResetNoise();
    int EffectivePeriod(int period) const;
    void Step(std::array<int, kVoices>& high_sum);

    Sn76489Options options_;
    std::array<int, kVoices> period_{};  // tone periods; [3] is the noise control
    std::array<int, kVoices> attenuation_{};
    std::array<int, kVoices> counter_{};
    std::array<int, kVoices> output_high_{};
    int stereo_mask_ = 0xFF;
    int latched_register_ = 0;
    uint32_t noise_shift_ = 0;
    int noise_toggle_ = 0;
    std::array<int32_t, 16> level_table_{};
};

}  // namespace arcsnd::chips
