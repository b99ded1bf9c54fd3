// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chips/sound_chip.h"

namespace arcsnd::chips {

// The AY-3-8910 steps its envelope 16 times a cycle with 3 dB levels; the
// YM2149 (and the SSG inside the OPN family) 32 times with 1.5 dB levels.
enum class SsgVariant {
    kAy8910,
    kYm2149,
};

// The three-voice square-wave generator of the AY-3-8910 / YM2149: tone,
// 17-bit noise, mixer, and the envelope with its 16 shapes. Standalone chips
// and the OPN-family composites embed it and choose how many internal steps
// (clock / 8 each) go into one output frame.
class Ssg {
public:
    static constexpr int kVoices = 3;

    // `steps_per_frame` is the chip clock / 8 divided by the output rate;
    // fractions are carried from frame to frame.
    Ssg(SsgVariant variant, double steps_per_frame);

    void Reset();
    // Registers 0-15 as in the data sheet; higher bits of `reg` are ignored.
    void Write(int reg, int value);
    // Writes `frames` mono frames, a voice at full level swinging +-8192.
    void Render(int32_t* out, size_t frames);
    // Adds `frames` frames to both sides of `out`, as the OPN family's
    // composites mix their SSG.
    void RenderAdd(StereoSample* out, size_t frames);
    void SetVoiceMuted(int voice, bool muted);

private:
    void Step(std::array<int32_t, kVoices>& level_sum);
    void StepEnvelope();
    void RestartEnvelope();
    int TonePeriod(int voice) const;

    SsgVariant variant_;
    uint32_t steps_per_frame_q16_;
    uint32_t step_phase_q16_ = 0;
    std::array<uint8_t, 16> registers_{};
    std::array<int, kVoices> tone_counter_{};
    std::array<int, kVoices> tone_high_{};
    std::array<bool, kVoices> muted_{};
    std::array<int32_t, kVoices> last_output_{};
    int noise_prescaler_ = 0;
    int noise_counter_ = 0;
    uint32_t noise_shift_ = 1;
    int envelope_counter_ = 0;
    int envelope_position_ = 0;  // 0..31 within the current cycle
    bool envelope_rising_ = false;
    bool envelope_holding_ = false;
    int envelope_level_ = 0;  // index into level_table_, 0..31
    std::array<int32_t, 32> level_table_{};
    std::vector<int32_t> mix_buffer_;  // grows once to the caller's block size
};

}  // namespace arcsnd::chips
