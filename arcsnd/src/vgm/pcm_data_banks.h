// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The PCM data banks a VGM file fills with data blocks 0x00-0x7E: one bank a
// block type, each block appended to its bank. The YM2612 DAC commands and the
// DAC streams read from them.
namespace arcsnd::vgm {

inline constexpr int kPcmBankTypes = 0x40;
inline constexpr uint8_t kCompressedBlockBase = 0x40;
inline constexpr uint8_t kDecompressionTable = 0x7F;

struct PcmBank {
    std::vector<uint8_t> data;
    // Each block's place in `data`, in loading order (the fast stream start
    // names a block by this index).
    struct Block {
        uint32_t offset;
        uint32_t size;
    };
    std::vector<Block> blocks;
};

class PcmDataBanks {
public:
    // Adds a block of type 0x00-0x7F. A block it cannot read is skipped and
    // the reason is returned; an empty string means it was taken.
    std::string AddBlock(uint8_t type, const uint8_t* data, size_t size);

    const PcmBank& Bank(int type) const { return banks_[type & (kPcmBankTypes - 1)]; }
    void Clear();

private:
    std::string AddCompressed(uint8_t type, const uint8_t* data, size_t size);
    bool Fits(size_t more) const;

    std::array<PcmBank, kPcmBankTypes> banks_;
    // Decompression tables (block type 0x7F): the latest one for each
    // compression type and sub-type.
    struct Table {
        uint8_t bits_decompressed = 0;
        std::vector<uint16_t> values;
    };
    static uint16_t TableKey(uint8_t compression, uint8_t sub_type) {
        return static_cast<uint16_t>(compression << 8 | sub_type);
    }
    std::map<uint16_t, Table> tables_;
    size_t total_size_ = 0;
};

}  // namespace arcsnd::vgm
