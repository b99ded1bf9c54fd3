// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chips/adpcm_a.h"
#include "chips/adpcm_b.h"
#include "chips/opn_fm.h"
#include "chips/sound_chip.h"
#include "chips/ssg.h"

namespace arcsnd::chips {

struct Ym2610Options {
    uint32_t clock_hz = 8000000;
    // The YM2610B wires all six FM channels; the YM2610 four of them.
    bool is_ym2610b = false;
};

// Yamaha YM2610 / YM2610B (OPNB): FM, the SSG, six ADPCM-A voices and the
// ADPCM-B voice. Port 0: 0x00-0x0F SSG, 0x10-0x1C ADPCM-B, 0x20 and up FM
// channels 1-3 and the global registers. Port 1: 0x00-0x2F ADPCM-A, 0x30 and
// up FM channels 4-6. Memory type 0x82 is the ADPCM-A ROM, 0x83 the ADPCM-B.
class Ym2610 final : public SoundChip {
public:
    explicit Ym2610(const Ym2610Options& options);

    double SampleRate() const override;
    void Reset() override;
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;
    void WriteMemory(int memory_type, uint32_t total_size, uint32_t start, const uint8_t* data,
                     size_t size) override;

    // FM voices, then "SSG 1-3", "ADPCM-A 1-6" and "ADPCM-B".
    int VoiceCount() const override;
    std::string VoiceName(int voice) const override;
    void SetVoiceMuted(int voice, bool muted) override;

private:
    OpnFm fm_;
    Ssg ssg_;
    AdpcmA adpcm_a_;
    AdpcmB adpcm_b_;
};

}  // namespace arcsnd::chips
