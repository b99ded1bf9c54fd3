// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "chips/sound_chip.h"
#include "chips/ssg.h"

namespace arcsnd::chips {

struct Ay8910Options {
    uint32_t clock_hz = 1789750;
    SsgVariant variant = SsgVariant::kAy8910;
    // The YM2149's SEL pin held low halves its input clock.
    bool clock_divider_pin_low = false;
};

// AY-3-8910 / YM2149 on its own: the SSG generator with a mono output on
// both sides. Write(0, reg, value) sets register `reg` (0-15).
class Ay8910 final : public SoundChip {
public:
    explicit Ay8910(const Ay8910Options& options);

    double SampleRate() const override;
    void Reset() override;
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;

    void SetVoiceMuted(int voice, bool muted) override;

    // Internal steps (clock / 8) averaged into one output frame.
    static constexpr int kStepsPerFrame = 4;

private:
    double effective_clock_hz_;
    Ssg ssg_;
    std::vector<int32_t> mono_;
};

}  // namespace arcsnd::chips
