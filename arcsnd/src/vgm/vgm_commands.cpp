// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm/vgm_commands.h"

namespace arcsnd::vgm {

namespace {

constexpr size_t kDataBlockHeader = 7;  // 0x67 0x66 type size32
constexpr uint32_t kSecondChipSizeBit = 0x80000000u;

size_t FixedLength(uint8_t opcode, uint32_t version) {
    if (opcode >= 0x30 && opcode <= 0x3F) return 2;
    if (opcode >= 0x40 && opcode <= 0x4E) return version >= 0x161 ? 3 : 2;
    if (opcode == 0x4F || opcode == 0x50) return 2;
    if (opcode >= 0x51 && opcode <= 0x5F) return 3;
    if (opcode == op::kWait) return 3;
    if (opcode == op::kWaitLengthOverride) return 4;
    if (opcode == op::kPcmRamWrite) return 12;
    if (opcode >= 0x70 && opcode <= 0x8F) return 1;
    switch (opcode) {
        case op::kStreamSetup:
        case op::kStreamData:
        case op::kStreamStartFast:
            return 5;
        case op::kStreamFrequency:
            return 6;
        case op::kStreamStart:
            return 11;
        case op::kStreamStop:
            return 2;
        default:
            break;
    }
    if (opcode >= 0xA0 && opcode <= 0xBF) return 3;
    if (opcode >= 0xC0 && opcode <= 0xDF) return 4;
    if (opcode >= 0xE0) return 5;
    return 1;
}

}  // namespace

size_t CommandLength(const uint8_t* data, size_t pos, size_t end, uint32_t version) {
    if (pos >= end) return 0;
    const uint8_t opcode = data[pos];
    size_t length = FixedLength(opcode, version);
    if (opcode == op::kDataBlock) {
        if (end - pos < kDataBlockHeader) return 0;
        const uint8_t* size = data + pos + 3;
        // Bit 31 of the size marks a block for the second chip.
        const uint32_t block_size =
            (size[0] | (size[1] << 8) | (size[2] << 16) | (static_cast<uint32_t>(size[3]) << 24)) &
            ~kSecondChipSizeBit;
        if (block_size > end - pos - kDataBlockHeader) return 0;
        length = kDataBlockHeader + block_size;
    }
    return length <= end - pos ? length : 0;
}

}  // namespace arcsnd::vgm
