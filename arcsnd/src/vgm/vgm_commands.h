// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The VGM command set by opcode: how long each command is, so that a player
// can step over any command it does not act on.
namespace arcsnd::vgm {

namespace op {
inline constexpr uint8_t kSecondSn76489 = 0x30;
inline constexpr uint8_t kSecondGameGearStereo = 0x3F;
inline constexpr uint8_t kGameGearStereo = 0x4F;
inline constexpr uint8_t kSn76489 = 0x50;
inline constexpr uint8_t kYm2413 = 0x51;
inline constexpr uint8_t kYm2612Port0 = 0x52;
inline constexpr uint8_t kYm2612Port1 = 0x53;
inline constexpr uint8_t kYm2151 = 0x54;
inline constexpr uint8_t kYm2203 = 0x55;
inline constexpr uint8_t kYm2608Port0 = 0x56;
inline constexpr uint8_t kYm2608Port1 = 0x57;
inline constexpr uint8_t kYm2610Port0 = 0x58;
inline constexpr uint8_t kYm2610Port1 = 0x59;
inline constexpr uint8_t kYm3812 = 0x5A;
inline constexpr uint8_t kYm3526 = 0x5B;
inline constexpr uint8_t kWait = 0x61;
inline constexpr uint8_t kWait60th = 0x62;
inline constexpr uint8_t kWait50th = 0x63;
// Announced by the format but never given a meaning: stepped over.
inline constexpr uint8_t kWaitLengthOverride = 0x64;
inline constexpr uint8_t kEnd = 0x66;
inline constexpr uint8_t kDataBlock = 0x67;
inline constexpr uint8_t kPcmRamWrite = 0x68;
inline constexpr uint8_t kStreamSetup = 0x90;
inline constexpr uint8_t kStreamData = 0x91;
inline constexpr uint8_t kStreamFrequency = 0x92;
inline constexpr uint8_t kStreamStart = 0x93;
inline constexpr uint8_t kStreamStop = 0x94;
inline constexpr uint8_t kStreamStartFast = 0x95;
inline constexpr uint8_t kAy8910 = 0xA0;
inline constexpr uint8_t kOkim6295 = 0xB8;
inline constexpr uint8_t kSegaPcm = 0xC0;
inline constexpr uint8_t kPcmBankSeek = 0xE0;
}  // namespace op

inline constexpr uint32_t kSamplesPer60th = 735;
inline constexpr uint32_t kSamplesPer50th = 882;

// The length in bytes of the command at `pos` (opcode included), or 0 when it
// runs past `end`. `version` matters for 0x40-0x4E, which grew from one
// operand to two in 1.61. Opcodes the format leaves undefined count as one byte.
size_t CommandLength(const uint8_t* data, size_t pos, size_t end, uint32_t version);

}  // namespace arcsnd::vgm
