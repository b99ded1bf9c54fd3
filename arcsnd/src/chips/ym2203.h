// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chips/opn_fm.h"
#include "chips/sound_chip.h"
#include "chips/ssg.h"

namespace arcsnd::chips {

// Yamaha YM2203 (OPN): three FM voices and the SSG in one chip, on one
// register bank: 0x00-0x0F reach the SSG, the rest the FM part.
class Ym2203 final : public SoundChip {
public:
    explicit Ym2203(uint32_t clock_hz);

    double SampleRate() const override;
    void Reset() override;
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;

    int VoiceCount() const override;
    std::string VoiceName(int voice) const override;
    void SetVoiceMuted(int voice, bool muted) override;

private:
    OpnFm fm_;
    Ssg ssg_;
};

}  // namespace arcsnd::chips
