// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "chips/adpcm_step_table.h"
#include "chips/sound_chip.h"

namespace arcsnd::chips {

// The YM2610's six ADPCM-A voices: 12-bit ADPCM at master clock / 432
// (18.5 kHz from 8 MHz), a total level and a level and pan a voice. Registers
// 0x00-0x2D of the chip's second port; the sample ROM is its own.
//   0x00 key on (bits 0-5; bit 7 set: key off instead), 0x01 total level,
//   0x08-0x0D pan (bits 7-6) and voice level, 0x10-0x15 / 0x18-0x1D start
//   address low/high, 0x20-0x25 / 0x28-0x2D end address low/high, in
//   256-byte units.
class AdpcmA {
public:
    static constexpr int kVoices = 6;

    AdpcmA();

    void Reset();
    void Write(int reg, int value);
    // Adds `frames` frames to `out`, each decoded sample held for
    // `frames_per_sample` frames (3 at the FM rate of master clock / 144).
    void RenderAdd(StereoSample* out, size_t frames, int frames_per_sample);
    void WriteRom(uint32_t total_size, uint32_t start, const uint8_t* data, size_t size);
    void SetVoiceMuted(int voice, bool muted);
    // Voices that reached their end address since the last Reset.
    int EndFlags() const { return end_flags_; }

private:
    struct Voice {
        bool playing = false;
        uint32_t nibble_address = 0;
        uint32_t end_nibble_address = 0;
        int32_t output = 0;
        AdpcmNibbleDecoder decoder;
    };

    void KeyOn(int voice);
    void DecodeNextSamples();
    int32_t VoiceGainQ12(int voice) const;

    std::array<uint8_t, 0x30> registers_{};
    std::array<Voice, kVoices> voices_{};
    std::array<bool, kVoices> muted_{};
    std::array<int32_t, 128> attenuation_gain_q12_{};
    int end_flags_ = 0;
    int hold_count_ = 0;
    std::vector<uint8_t> rom_;
};

}  // namespace arcsnd::chips
