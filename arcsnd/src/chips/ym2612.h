// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "chips/opn_fm.h"
#include "chips/sound_chip.h"

namespace arcsnd::chips {

// YM2612 (OPN2): six FM voices with LFO and stereo, and an 8-bit DAC that
// takes channel 6's place when enabled (registers 2A and 2B). The voices go
// through a 9-bit DAC. One sample every 144 clocks.
class Ym2612 final : public SoundChip {
public:
    explicit Ym2612(uint32_t clock_hz);

    double SampleRate() const override;
    void Reset() override;
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;

    // FM 1-5, then "FM 6 / DAC".
    int VoiceCount() const override;
    std::string VoiceName(int voice) const override;
    void SetVoiceMuted(int voice, bool muted) override;

    const OpnFm& Fm() const { return fm_; }

private:
    void UpdateDac();

    OpnFm fm_;
    bool dac_enabled_ = false;
    uint8_t dac_value_ = 0x80;
};

}  // namespace arcsnd::chips
