// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/vgm_header.h"

#include <algorithm>
#include <array>

#include "vgm/chip_factory.h"
#include "vgm/vgm_file.h"

namespace arcsnd {
namespace {

uint32_t ReadLe32(std::span<const uint8_t> data, size_t offset) {
    return uint32_t{data[offset]} | uint32_t{data[offset + 1]} << 8 |
           uint32_t{data[offset + 2]} << 16 | uint32_t{data[offset + 3]} << 24;
}

struct ClockField {
    uint32_t offset;
    VgmChip chip;
    const char* name;
    const char* variant_name;  // the name when clock bit 31 is set, or nullptr
};

// Where each chip's clock sits in the header.
constexpr std::array<ClockField, 41> kClockFields = {{
    {0x0C, VgmChip::Sn76489, "SN76489", "T6W28"},
    {0x10, VgmChip::Ym2413, "YM2413", nullptr},
    {0x2C, VgmChip::Ym2612, "YM2612", nullptr},
    {0x30, VgmChip::Ym2151, "YM2151", nullptr},
    {0x38, VgmChip::SegaPcm, "Sega PCM", nullptr},
    {0x40, VgmChip::Rf5c68, "RF5C68", nullptr},
    {0x44, VgmChip::Ym2203, "YM2203", nullptr},
    {0x48, VgmChip::Ym2608, "YM2608", nullptr},
    {0x4C, VgmChip::Ym2610, "YM2610", "YM2610B"},
    {0x50, VgmChip::Ym3812, "YM3812", nullptr},
    {0x54, VgmChip::Ym3526, "YM3526", nullptr},
    {0x58, VgmChip::Y8950, "Y8950", nullptr},
    {0x5C, VgmChip::Ymf262, "YMF262", nullptr},
    {0x60, VgmChip::Ymf278b, "YMF278B", nullptr},
    {0x64, VgmChip::Ymf271, "YMF271", nullptr},
    {0x68, VgmChip::Ymz280b, "YMZ280B", nullptr},
    {0x6C, VgmChip::Rf5c164, "RF5C164", nullptr},
    {0x70, VgmChip::Pwm, "PWM", nullptr},
    {0x74, VgmChip::Ay8910, "AY-3-8910", nullptr},
    {0x80, VgmChip::GameBoyDmg, "LR35902 APU", nullptr},
    {0x84, VgmChip::NesApu, "2A03", "2A03, FDS"},
    {0x88, VgmChip::MultiPcm, "MultiPCM", nullptr},
    {0x8C, VgmChip::Upd7759, "uPD7759", nullptr},
    {0x90, VgmChip::Okim6258, "OKIM6258", nullptr},
    {0x98, VgmChip::Okim6295, "OKIM6295", nullptr},
    {0x9C, VgmChip::K051649, "K051649", "K052539"},
    {0xA0, VgmChip::K054539, "K054539", nullptr},
    {0xA4, VgmChip::Huc6280, "HuC6280", nullptr},
    {0xA8, VgmChip::C140, "C140", nullptr},
    {0xAC, VgmChip::K053260, "K053260", nullptr},
    {0xB0, VgmChip::Pokey, "POKEY", nullptr},
    {0xB4, VgmChip::Qsound, "QSound", nullptr},
    {0xB8, VgmChip::Scsp, "SCSP", nullptr},
    {0xC0, VgmChip::WonderSwan, "WonderSwan", nullptr},
    {0xC4, VgmChip::Vsu, "VSU", nullptr},
    {0xC8, VgmChip::Saa1099, "SAA1099", nullptr},
    {0xCC, VgmChip::Es5503, "ES5503", nullptr},
    {0xD0, VgmChip::Es5505, "ES5505", "ES5506"},
    {0xD8, VgmChip::X1010, "X1-010", nullptr},
    {0xDC, VgmChip::C352, "C352", nullptr},
    {0xE0, VgmChip::Ga20, "GA20", nullptr},
}};

const ClockField& FieldOf(VgmChip chip) {
    for (const ClockField& field : kClockFields) {
        if (field.chip == chip) return field;
    }
    return kClockFields[0];
}

const char* AyTypeName(uint8_t type) {
    switch (type) {
        case 0x01:
            return "AY-3-8912";
        case 0x02:
            return "AY-3-8913";
        case 0x03:
            return "AY8930";
        case 0x10:
            return "YM2149";
        case 0x11:
            return "YM3439";
        case 0x12:
            return "YMZ284";
        case 0x13:
            return "YMZ294";
        default:
            return "AY-3-8910";
    }
}

// A relative offset field made absolute; 0 stays 0 (none), as does one past the end.
uint32_t AbsoluteOffset(std::span<const uint8_t> data, uint32_t field) {
    const uint32_t relative = ReadLe32(data, field);
    const uint64_t absolute = uint64_t{field} + relative;
    return relative == 0 || absolute >= data.size() ? 0 : static_cast<uint32_t>(absolute);
}

const ClockField* FieldAt(uint32_t offset) {
    for (const ClockField& field : kClockFields) {
        if (field.offset == offset) return &field;
    }
    return nullptr;
}

// Whether the chip has a core of ArcSnd's own. The VGM player numbers chips by
// their clock field, as the format does.
bool HasOwnCore(const VgmChipClock& chip) {
    const uint32_t field_offset = FieldOf(chip.chip).offset;
    for (int number = 0; number < vgm::kChipKindCount; ++number) {
        const auto kind = static_cast<vgm::ChipKind>(number);
        if (vgm::ChipClockOffset(kind) != field_offset) continue;
        vgm::ChipFlags flags;
        flags.variant_bit = chip.variant && (chip.chip != VgmChip::Sn76489 || chip.dual);
        flags.ay_type = chip.chip_type;
        return vgm::HasSoundChipCore(kind, flags);
    }
    return false;
}

}  // namespace

uint32_t VgmHeader::ClockOf(VgmChip chip) const {
    const VgmChipClock* found = Find(chip);
    return found ? found->clock_hz : 0;
}

const VgmChipClock* VgmHeader::Find(VgmChip chip) const {
    for (const VgmChipClock& clock : chips) {
        if (clock.chip == chip) return &clock;
    }
    return nullptr;
}

std::optional<VgmHeader> ReadVgmHeader(std::span<const uint8_t> data, std::string* error) {
    // The VGM player's reader reads the header; this keeps what the pack
    // module shows and decides from.
    std::string reason;
    const std::optional<vgm::VgmFile> file =
        vgm::ParseVgmFile(std::vector<uint8_t>(data.begin(), data.end()), reason);
    if (!file) {
        if (error) *error = "not a VGM file: " + reason;
        return std::nullopt;
    }
    VgmHeader header;
    header.version = file->version;
    header.file_bytes = ReadLe32(data, 0x04) + 0x04;
    header.gd3_offset = AbsoluteOffset(data, 0x14);
    header.total_samples = file->total_samples;
    header.loop_offset = file->loop_offset;
    header.loop_samples = file->loop_samples;
    header.data_offset = file->data_offset;
    for (const vgm::VgmChip& chip : file->chips) {
        const ClockField* field = FieldAt(vgm::ChipClockOffset(chip.kind));
        if (!field) continue;
        if (chip.flags.second_chip) {
            for (VgmChipClock& first : header.chips) {
                if (first.chip == field->chip) first.dual = true;
            }
            continue;
        }
        header.chips.push_back(
            {field->chip, chip.clock_hz, false, chip.flags.variant_bit, chip.flags.ay_type});
    }
    // In display order, the main FM chip first.
    std::vector<VgmChipClock> ordered;
    for (int chip = 0; chip <= static_cast<int>(VgmChip::Ga20); ++chip) {
        if (const VgmChipClock* clock = header.Find(static_cast<VgmChip>(chip))) {
            ordered.push_back(*clock);
        }
    }
    header.chips = std::move(ordered);
    return header;
}

std::string VgmChipName(const VgmChipClock& chip) {
    const ClockField& field = FieldOf(chip.chip);
    if (chip.chip == VgmChip::Ay8910) return AyTypeName(chip.chip_type);
    // On the SN76489 bit 31 means a T6W28 only together with the dual bit.
    const bool variant =
        chip.variant && field.variant_name && (chip.chip != VgmChip::Sn76489 || chip.dual);
    return variant ? field.variant_name : field.name;
}

std::string ChipListText(const VgmHeader& header) {
    std::string text;
    for (const VgmChipClock& chip : header.chips) {
        if (!text.empty()) text += ", ";
        text += VgmChipName(chip);
        if (chip.dual && !(chip.chip == VgmChip::Sn76489 && chip.variant)) text += " x2";
    }
    return text;
}

std::vector<std::string> ChipsLibgmeCannotPlay(const VgmHeader& header) {
    std::vector<std::string> names;
    for (const VgmChipClock& chip : header.chips) {
        const bool libgme_chip = chip.chip == VgmChip::Sn76489 || chip.chip == VgmChip::Ym2612;
        if (!libgme_chip) {
            names.push_back(VgmChipName(chip));
        } else if (chip.dual) {
            // libgme drives one of each; the second chip's part would be lost.
            names.push_back(VgmChipName(chip) + " x2");
        }
    }
    return names;
}

std::vector<std::string> ChipsNothingPlays(const VgmHeader& header) {
    std::vector<std::string> names;
    for (const VgmChipClock& chip : header.chips) {
        if (!HasOwnCore(chip)) names.push_back(VgmChipName(chip));
    }
    return names;
}

VgmPlayability DecideVgmPlayability(const VgmHeader& header) {
    if (header.chips.empty()) return {VgmPlayer::None, "the VGM names no sound chip"};
    if (ChipsLibgmeCannotPlay(header).empty()) return {VgmPlayer::Libgme, {}};
    const std::vector<std::string> missing = ChipsNothingPlays(header);
    if (missing.empty()) return {VgmPlayer::ArcSnd, {}};
    std::string reason = "no player for its chips: ";
    for (size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) reason += ", ";
        reason += missing[i];
    }
    return {VgmPlayer::None, reason};
}

}  // namespace arcsnd
