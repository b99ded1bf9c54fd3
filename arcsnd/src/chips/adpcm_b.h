// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "chips/sound_chip.h"

namespace arcsnd::chips {

// The YM2610's ADPCM-B (DELTA-T) voice: 4-bit ADPCM with an adaptive step,
// played at master clock / 144 x delta-N / 65536 and interpolated to the
// output rate of master clock / 144. Registers 0x10-0x1B of the chip's first
// port (numbered here from 0x10 as well):
//   0x10 control (bit 7 start, bit 4 repeat, bit 0 reset), 0x11 pan (bits
//   7-6), 0x12/0x13 start and 0x14/0x15 end address in 256-byte units,
//   0x19/0x1A delta-N, 0x1B level.
class AdpcmB {
public:
    AdpcmB();

    void Reset();
    void Write(int reg, int value);
    // Adds `frames` frames at the output rate to `out`.
    void RenderAdd(StereoSample* out, size_t frames);
    void WriteRom(uint32_t total_size, uint32_t start, const uint8_t* data, size_t size);
    void SetMuted(bool muted) { muted_ = muted; }
    bool Playing() const { return playing_; }

    // One step of the documented decoder, exposed so that its table can be
    // measured on its own: updates `signal` and `step` from `nibble`.
    static void DecodeNibble(int nibble, int& signal, int& step);

private:
    void Start();
    void DecodeNextSample();

    std::array<uint8_t, 0x20> registers_{};
    bool playing_ = false;
    bool muted_ = false;
    uint32_t nibble_address_ = 0;
    uint32_t end_nibble_address_ = 0;
    uint32_t phase_q16_ = 0;
    int signal_ = 0;
    int step_ = 0;
    int previous_sample_ = 0;
    int current_sample_ = 0;
    std::vector<uint8_t> rom_;
};

}  // namespace arcsnd::chips
