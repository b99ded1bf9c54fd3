// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm/chip_factory.h"

#include "chips/ay8910.h"
#include "chips/okim6295.h"
#include "chips/segapcm.h"
#include "chips/sn76489.h"
#include "chips/ym2151.h"
#include "chips/ym2203.h"
#include "chips/ym2413.h"
#include "chips/ym2610.h"
#include "chips/ym2612.h"
#include "chips/ym3812.h"

namespace arcsnd::vgm {

namespace {

// AY-3-8910 family chip types of the header.
constexpr uint8_t kAy8930 = 0x03;
constexpr uint8_t kFirstYamahaSsg = 0x10;
// AY flags: the YM2149's pin 26 held low halves its clock.
constexpr uint8_t kAyPin26Low = 0x10;
// SN76489 flags.
constexpr uint8_t kSnZeroPeriodIs0x400 = 0x01;
constexpr uint8_t kSnOutputNegated = 0x02;
// A header that leaves the noise fields blank means the Sega chip's.
constexpr uint16_t kSegaNoiseFeedback = 0x0009;
constexpr int kSegaNoiseBits = 16;

std::unique_ptr<chips::SoundChip> MakeSn76489(uint32_t clock_hz, const ChipFlags& flags) {
    chips::Sn76489Options options;
    options.clock_hz = clock_hz;
    options.noise_feedback_taps = flags.sn_feedback != 0 ? flags.sn_feedback : kSegaNoiseFeedback;
    options.noise_register_bits = flags.sn_shift_width != 0 ? flags.sn_shift_width : kSegaNoiseBits;
    options.zero_period_is_0x400 = (flags.sn_flags & kSnZeroPeriodIs0x400) != 0;
    options.output_negated = (flags.sn_flags & kSnOutputNegated) != 0;
    return std::make_unique<chips::Sn76489>(options);
}

std::unique_ptr<chips::SoundChip> MakeAy8910(uint32_t clock_hz, const ChipFlags& flags) {
    chips::Ay8910Options options;
    options.clock_hz = clock_hz;
    options.clock_divider_pin_low =
        flags.ay_type >= kFirstYamahaSsg && (flags.ay_flags & kAyPin26Low) != 0;
    return std::make_unique<chips::Ay8910>(options);
}

}  // namespace

std::string ChipVariantName(ChipKind kind, const ChipFlags& flags) {
    switch (kind) {
        case ChipKind::kSn76489:
            if (flags.variant_bit) return "T6W28";
            break;
        case ChipKind::kYm2610:
            if (flags.variant_bit) return "YM2610B";
            break;
        case ChipKind::kYm2151:
            if (flags.variant_bit) return "YM2164";
            break;
        case ChipKind::kYm2612:
            if (flags.variant_bit) return "YM3438";
            break;
        case ChipKind::kAy8910:
            if (flags.ay_type == kAy8930) return "AY8930";
            if (flags.ay_type >= kFirstYamahaSsg) return "YM2149";
            break;
        default:
            break;
    }
    return std::string(ChipName(kind));
}

bool HasSoundChipCore(ChipKind kind, const ChipFlags& flags) {
    switch (kind) {
        case ChipKind::kSn76489:
            // No core for the T6W28's split stereo tone generators.
            return !flags.variant_bit;
        case ChipKind::kAy8910:
            // Nor for the AY8930's expanded mode.
            return flags.ay_type != kAy8930;
        case ChipKind::kYm2413:
        // The YM3438 is the YM2612 in CMOS, and the YM2164 takes the YM2151's
        // registers: each plays on the older chip's core.
        case ChipKind::kYm2612:
        case ChipKind::kYm2151:
        case ChipKind::kSegaPcm:
        case ChipKind::kYm2203:
        case ChipKind::kYm2610:
        case ChipKind::kYm3812:
        case ChipKind::kYm3526:
        case ChipKind::kOkim6295:
            return true;
        default:
            return false;
    }
}

std::unique_ptr<chips::SoundChip> MakeSoundChip(ChipKind kind, uint32_t clock_hz,
                                                const ChipFlags& flags) {
    if (clock_hz == 0 || !HasSoundChipCore(kind, flags)) return nullptr;
    switch (kind) {
        case ChipKind::kSn76489:
            return MakeSn76489(clock_hz, flags);
        case ChipKind::kAy8910:
            return MakeAy8910(clock_hz, flags);
        case ChipKind::kYm2413:
            return std::make_unique<chips::Ym2413>(clock_hz);
        case ChipKind::kYm2612:
            return std::make_unique<chips::Ym2612>(clock_hz);
        case ChipKind::kYm2151:
            return std::make_unique<chips::Ym2151>(clock_hz);
        case ChipKind::kSegaPcm:
            return std::make_unique<chips::SegaPcm>(
                chips::SegaPcmOptions{clock_hz, flags.sega_pcm_interface});
        case ChipKind::kYm2203:
            return std::make_unique<chips::Ym2203>(clock_hz);
        case ChipKind::kYm2610:
            return std::make_unique<chips::Ym2610>(
                chips::Ym2610Options{clock_hz, flags.variant_bit});
        case ChipKind::kYm3812:
            return std::make_unique<chips::Ym3812>(clock_hz, chips::OplModel::kYm3812);
        case ChipKind::kYm3526:
            return std::make_unique<chips::Ym3812>(clock_hz, chips::OplModel::kYm3526);
        case ChipKind::kOkim6295:
            return std::make_unique<chips::Okim6295>(
                chips::Okim6295Options{clock_hz, flags.variant_bit});
        default:
            return nullptr;
    }
}

float ChipMixGain(ChipKind kind) {
    // Every core levels one voice at full volume to the same peak; the chips
    // then differ only by how many voices they sum.
    (void)kind;
    return 1.0f;
}

}  // namespace arcsnd::vgm
