// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// The chips a VGM file can name. The values are the file format's own chip
// numbers: the order of the clock fields in the header, which the DAC stream
// commands also use to name their target chip.
namespace arcsnd::vgm {

enum class ChipKind : uint8_t {
    kSn76489 = 0x00,
    kYm2413 = 0x01,
    kYm2612 = 0x02,
    kYm2151 = 0x03,
    kSegaPcm = 0x04,
    kRf5c68 = 0x05,
    kYm2203 = 0x06,
    kYm2608 = 0x07,
    kYm2610 = 0x08,
    kYm3812 = 0x09,
    kYm3526 = 0x0A,
    kY8950 = 0x0B,
    kYmf262 = 0x0C,
    kYmf278b = 0x0D,
    kYmf271 = 0x0E,
    kYmz280b = 0x0F,
    kRf5c164 = 0x10,
    kPwm = 0x11,
    kAy8910 = 0x12,
    kGbDmg = 0x13,
    kNesApu = 0x14,
    kMultiPcm = 0x15,
    kUpd7759 = 0x16,
    kOkim6258 = 0x17,
    kOkim6295 = 0x18,
    kK051649 = 0x19,
    kK054539 = 0x1A,
    kHuc6280 = 0x1B,
    kC140 = 0x1C,
    kK053260 = 0x1D,
    kPokey = 0x1E,
    kQsound = 0x1F,
    kScsp = 0x20,
    kWonderSwan = 0x21,
    kVsu = 0x22,
    kSaa1099 = 0x23,
    kEs5503 = 0x24,
    kEs5506 = 0x25,
    kX1010 = 0x26,
    kC352 = 0x27,
    kGa20 = 0x28,
};

inline constexpr int kChipKindCount = 0x29;
// Every chip may appear twice (the header's dual-chip bit).
inline constexpr int kMaxChipInstances = 2;

// The header offset of the chip's clock field, or 0 for a number the format
// does not define.
uint32_t ChipClockOffset(ChipKind kind);

// The chip's usual name ("YM2151", "QSound"), as packs and the tool show it.
std::string_view ChipName(ChipKind kind);

// Header settings a core needs beside its clock. Fields of other chips stay 0.
struct ChipFlags {
    bool second_chip = false;
    // SN76489: noise feedback pattern, shift register width, flags byte
    // (bit 0 frequency 0 is 0x400, bit 1 output negated, bit 2 stereo off,
    // bit 3 clock divided by 8); `variant_bit` is the T6W28 bit.
    uint16_t sn_feedback = 0;
    uint8_t sn_shift_width = 0;
    uint8_t sn_flags = 0;
    // AY-3-8910 family: chip type (0x00 AY-3-8910 ... 0x10 YM2149 ...) and flags
    // (bit 0 legacy output, bit 1 single output, bit 2 discrete output,
    // bit 4 YM2149 pin 26 clock divider). For YM2203/YM2610 the SSG's flags.
    uint8_t ay_type = 0;
    uint8_t ay_flags = 0;
    // The clock field's bit 31: YM2610B for the YM2610, YM2164 for the
    // YM2151, YM3438 for the YM2612, pin 7 high (clock/132) for the OKIM6295;
    // with the dual-chip bit, T6W28 for the SN76489.
    bool variant_bit = false;
    // SegaPCM: the interface register (bank layout of the sample ROM).
    uint32_t sega_pcm_interface = 0;
};

}  // namespace arcsnd::vgm
