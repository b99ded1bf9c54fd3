// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "chips/sound_chip.h"

namespace arcsnd::chips {

struct SegaPcmOptions {
    uint32_t clock_hz = 4000000;
    // The VGM header's interface register: bits 0-7 the bank shift, bits
    // 16-23 the mask of the bank bits in a channel's flags.
    uint32_t interface_register = 0;
};

// Sega's 16-channel 8-bit PCM chip. Each channel has 8 bytes of registers in
// the low half of the chip's register RAM and 8 in the high half:
//   +0x02/+0x03 left/right volume, +0x04/+0x05 loop address, +0x06 end
//   address high byte, +0x07 frequency step (1/256 of a sample a tick),
//   +0x84/+0x85 current address, +0x86 flags (bit 0 stopped, bit 1 no
//   loop, the bank bits). Write(0, offset, value) writes the register RAM,
//   as the VGM's memory write command does.
class SegaPcm final : public SoundChip {
public:
    explicit SegaPcm(const SegaPcmOptions& options);

    double SampleRate() const override;
    void Reset() override;
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;
    // Memory type 0x80: the sample ROM.
    void WriteMemory(int memory_type, uint32_t total_size, uint32_t start, const uint8_t* data,
                     size_t size) override;

private:
    static constexpr int kChannels = 16;

    void RenderChannel(int channel, StereoSample* out, size_t frames);

    uint32_t clock_hz_;
    int bank_shift_;
    int bank_mask_;
    std::array<uint8_t, 0x100> registers_{};
    std::array<uint8_t, kChannels> address_fraction_{};
    std::vector<uint8_t> rom_;
};

}  // namespace arcsnd::chips
