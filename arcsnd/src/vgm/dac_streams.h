// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vgm/pcm_data_banks.h"
#include "vgm/vgm_chips.h"

// The DAC stream control commands (0x90-0x95): each stream feeds bytes of a
// PCM bank to one register of a chip at a fixed rate, so a file need not
// spell out every sample write.
namespace arcsnd::vgm {

// One register write a stream makes, at `time` in VGM samples.
struct StreamWrite {
    ChipKind kind;
    int instance;
    int port;
    int reg;
    int value;
    double time;
};

class DacStreams {
public:
    explicit DacStreams(const PcmDataBanks& banks) : banks_(banks) {}

    // The commands, operands as the file has them (`operands` after the opcode).
    void Setup(const uint8_t* operands);
    void SetData(const uint8_t* operands);
    void SetFrequency(const uint8_t* operands);
    void Start(const uint8_t* operands, double now);
    void Stop(const uint8_t* operands);
    void StartBlock(const uint8_t* operands, double now);

    // The earliest write due before `until`, taken from its stream; false when
    // none is due.
    bool NextWrite(double until, StreamWrite& write);
    void Clear();

private:
    struct Stream {
        bool configured = false;
        bool playing = false;
        ChipKind kind = ChipKind::kYm2612;
        int instance = 0;
        int port = 0;
        int reg = 0;
        uint8_t bank_type = 0;
        uint32_t step_size = 1;
        uint32_t step_base = 0;
        double samples_per_write = 0;  // VGM samples between writes; 0 stalls
        uint32_t start = 0;            // bank offset of the first write
        uint32_t count = 0;            // writes in one pass
        uint32_t done = 0;
        bool loop = false;
        bool reverse = false;
        double next_time = 0;
    };
    static constexpr int kStreamCount = 255;  // 0xFF means every stream

    void Begin(Stream& stream, double now);
    uint32_t WritesToBankEnd(const Stream& stream) const;

    const PcmDataBanks& banks_;
    std::array<Stream, kStreamCount> streams_;
    std::vector<uint8_t> playing_ids_;
};

}  // namespace arcsnd::vgm
