// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "chips/adpcm_step_table.h"
#include "chips/sound_chip.h"

namespace arcsnd::chips {

struct Okim6295Options {
    uint32_t clock_hz = 1000000;  // without the VGM header's flag bits
    // Pin 7 (SS) high divides the clock by 132, low by 165.
    bool pin7_high = true;
};

// OKI MSM6295: four ADPCM voices playing phrases from a sample ROM whose
// first 1 KiB is the phrase table (8 bytes a phrase: 18-bit start and end).
// Write(0, reg, value) takes the VGM's registers: 0x00 the command port,
// 0x08-0x0B the clock (low byte first), 0x0C pin 7, 0x0E the NMK112 bank
// switch enable, 0x0F the 256 KiB bank, 0x10-0x13 the NMK112 64 KiB banks.
class Okim6295 final : public SoundChip {
public:
    explicit Okim6295(const Okim6295Options& options);

    // Fixed at the rate of construction; later clock or pin 7 changes are
    // followed by decoding faster or slower against it.
    double SampleRate() const override;
    void Reset() override;
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;
    // Memory type 0x8B: the sample ROM.
    void WriteMemory(int memory_type, uint32_t total_size, uint32_t start, const uint8_t* data,
                     size_t size) override;

private:
    static constexpr int kVoices = 4;

    struct Voice {
        bool playing = false;
        uint32_t nibble_address = 0;  // byte address * 2, high nibble first
        uint32_t end_nibble_address = 0;
        int32_t gain_q8 = 0;
        int32_t output = 0;
        AdpcmNibbleDecoder decoder;
    };

    void WriteCommand(int value);
    void StartVoices(int voice_bits, int attenuation);
    void UpdateDecodeStep();
    uint8_t ReadRom(uint32_t address) const;
    void DecodeNextSamples();

    uint32_t clock_hz_;
    bool pin7_high_;
    double sample_rate_;
    uint32_t decode_step_q16_ = 1 << 16;
    uint32_t decode_phase_q16_ = 0;
    std::array<Voice, kVoices> voices_{};
    int pending_phrase_ = -1;
    std::array<uint8_t, 4> clock_bytes_{};
    bool nmk_banking_ = false;
    std::array<uint8_t, 4> nmk_banks_{};
    uint32_t bank_ = 0;
    std::vector<uint8_t> rom_;
};

}  // namespace arcsnd::chips
