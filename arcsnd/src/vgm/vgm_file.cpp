// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm/vgm_file.h"

#include <array>
#include <cmath>

#include "vgm/vgm_commands.h"

namespace arcsnd::vgm {

namespace {

constexpr uint32_t kVgmMark = 0x206D6756;  // "Vgm "
constexpr uint32_t kOldDataOffset = 0x40;
constexpr uint32_t kMinHeaderSize = 0x40;
constexpr uint32_t kClockMask = 0x3FFFFFFF;
constexpr uint32_t kDualChipBit = 0x40000000;
constexpr uint32_t kVariantBit = 0x80000000;
// Before 1.10 the YM2413 clock also served the YM2612 and the YM2151.
constexpr uint32_t kSeparateOpnClocksVersion = 0x110;
constexpr uint32_t kLoopModifierVersion = 0x151;
constexpr uint32_t kLoopBaseVersion = 0x160;
// The volume modifier came with 1.60, but players honour it from 1.50 on.
constexpr uint32_t kVolumeModifierVersion = 0x150;

// Header reads: a field at or past the end of the header reads as 0, which is
// what the format asks of fields a shorter header lacks.
class HeaderReader {
public:
    HeaderReader(const std::vector<uint8_t>& bytes, uint32_t header_end)
        : bytes_(bytes), header_end_(header_end) {}
    void SetEnd(uint32_t header_end) { header_end_ = header_end; }
    uint32_t U32(uint32_t offset) const {
        if (offset + 4 > header_end_) return 0;
        const uint8_t* p = bytes_.data() + offset;
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    uint16_t U16(uint32_t offset) const {
        if (offset + 2 > header_end_) return 0;
        return static_cast<uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
    }
    uint8_t U8(uint32_t offset) const { return offset < header_end_ ? bytes_[offset] : 0; }

private:
    const std::vector<uint8_t>& bytes_;
    uint32_t header_end_;
};

// A relative offset field turned absolute; 0 when the field is 0 or the sum
// overflows.
uint32_t Absolute(uint32_t field_offset, uint32_t value) {
    if (value == 0) return 0;
    const uint64_t sum = static_cast<uint64_t>(field_offset) + value;
    return sum > UINT32_MAX ? 0 : static_cast<uint32_t>(sum);
}

ChipFlags FlagsFor(ChipKind kind, const HeaderReader& header, uint32_t raw_clock) {
    ChipFlags flags;
    flags.variant_bit = (raw_clock & kVariantBit) != 0;
    // The SN76489's bit 31 names the T6W28 only together with the dual bit.
    if (kind == ChipKind::kSn76489)
        flags.variant_bit = flags.variant_bit && (raw_clock & kDualChipBit);
    switch (kind) {
        case ChipKind::kSn76489:
            flags.sn_feedback = header.U16(0x28);
            flags.sn_shift_width = header.U8(0x2A);
            flags.sn_flags = header.U8(0x2B);
            break;
        case ChipKind::kAy8910:
            flags.ay_type = header.U8(0x78);
            flags.ay_flags = header.U8(0x79);
            break;
        case ChipKind::kYm2203:
            flags.ay_flags = header.U8(0x7A);
            break;
        case ChipKind::kYm2608:
            flags.ay_flags = header.U8(0x7B);
            break;
        case ChipKind::kSegaPcm:
            flags.sega_pcm_interface = header.U32(0x3C);
            break;
        default:
            break;
    }
    return flags;
}

void AddChip(VgmFile& file, ChipKind kind, uint32_t raw_clock, const HeaderReader& header) {
    const uint32_t clock_hz = raw_clock & kClockMask;
    if (clock_hz == 0) return;
    VgmChip chip{kind, clock_hz, FlagsFor(kind, header, raw_clock)};
    file.chips.push_back(chip);
    if (raw_clock & kDualChipBit) {
        chip.flags.second_chip = true;
        file.chips.push_back(chip);
    }
}

// Which of the YM2413, YM2612 and YM2151 an old file's commands write to.
std::array<bool, 3> OldFileFmChipsUsed(const VgmFile& file) {
    std::array<bool, 3> used{};
    size_t pos = file.data_offset;
    while (pos < file.data_end) {
        const uint8_t opcode = file.bytes[pos];
        if (opcode == op::kEnd) break;
        if (opcode == op::kYm2413) used[0] = true;
        if (opcode == op::kYm2612Port0 || opcode == op::kYm2612Port1 ||
            (opcode >= 0x80 && opcode <= 0x8F))
            used[1] = true;
        if (opcode == op::kYm2151) used[2] = true;
        const size_t length = CommandLength(file.bytes.data(), pos, file.data_end, file.version);
        if (length == 0) break;
        pos += length;
    }
    return used;
}

void ReadChips(VgmFile& file, const HeaderReader& header) {
    for (int number = 0; number < kChipKindCount; ++number) {
        const auto kind = static_cast<ChipKind>(number);
        if (file.version < kSeparateOpnClocksVersion &&
            (kind == ChipKind::kYm2413 || kind == ChipKind::kYm2612 || kind == ChipKind::kYm2151))
            continue;
        AddChip(file, kind, header.U32(ChipClockOffset(kind)), header);
    }
    if (file.version < kSeparateOpnClocksVersion) {
        const uint32_t raw_clock = header.U32(0x10);
        const std::array<bool, 3> used = OldFileFmChipsUsed(file);
        const ChipKind kinds[] = {ChipKind::kYm2413, ChipKind::kYm2612, ChipKind::kYm2151};
        for (int i = 0; i < 3; ++i) {
            if (used[i]) AddChip(file, kinds[i], raw_clock, header);
        }
    }
}

bool ReadLe32At(const std::vector<uint8_t>& bytes, uint64_t offset, uint32_t& value) {
    if (offset + 4 > bytes.size()) return false;
    const uint8_t* p = bytes.data() + offset;
    value = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return true;
}

VgmChip* FindChip(VgmFile& file, uint8_t kind, bool second_chip) {
    for (VgmChip& chip : file.chips) {
        if (static_cast<uint8_t>(chip.kind) == kind && chip.flags.second_chip == second_chip)
            return &chip;
    }
    return nullptr;
}

// The 1.70 extra header: clocks of their own for second chips, and volumes.
// A list that runs past the file is read as far as it goes.
void ReadExtraHeader(VgmFile& file, const HeaderReader& header) {
    constexpr uint32_t kExtraHeaderVersion = 0x170;
    constexpr size_t kClockEntrySize = 5;
    constexpr size_t kVolumeEntrySize = 4;
    constexpr uint8_t kPairedChipBit = 0x80;
    constexpr uint8_t kSecondChipFlag = 0x01;
    constexpr uint16_t kRelativeVolumeBit = 0x8000;
    if (file.version < kExtraHeaderVersion) return;
    const uint32_t extra = Absolute(0xBC, header.U32(0xBC));
    uint32_t extra_size = 0;
    if (extra == 0 || !ReadLe32At(file.bytes, extra, extra_size)) return;
    const std::vector<uint8_t>& bytes = file.bytes;

    uint32_t relative = 0;
    if (extra_size >= 8 && ReadLe32At(bytes, uint64_t(extra) + 4, relative) && relative != 0) {
        const uint64_t list = uint64_t(extra) + 4 + relative;
        const size_t count = list < bytes.size() ? bytes[list] : 0;
        for (size_t i = 0; i < count; ++i) {
            const uint64_t entry = list + 1 + i * kClockEntrySize;
            uint32_t clock = 0;
            if (!ReadLe32At(bytes, entry + 1, clock)) break;
            VgmChip* chip = FindChip(file, bytes[entry], true);
            if (chip && (clock & kClockMask) != 0) chip->clock_hz = clock & kClockMask;
        }
    }
    if (extra_size >= 12 && ReadLe32At(bytes, uint64_t(extra) + 8, relative) && relative != 0) {
        const uint64_t list = uint64_t(extra) + 8 + relative;
        const size_t count = list < bytes.size() ? bytes[list] : 0;
        for (size_t i = 0; i < count; ++i) {
            const uint64_t entry = list + 1 + i * kVolumeEntrySize;
            if (entry + kVolumeEntrySize > bytes.size()) break;
            const uint8_t id = bytes[entry];
            const bool second_chip = (bytes[entry + 1] & kSecondChipFlag) != 0;
            const auto volume = static_cast<uint16_t>(bytes[entry + 2] | (bytes[entry + 3] << 8));
            // Absolute volumes have no documented scale, and the part of a
            // chip pair (the YM2203's SSG) has no gain of its own here.
            if ((id & kPairedChipBit) || !(volume & kRelativeVolumeBit)) continue;
            VgmChip* chip = FindChip(file, id, second_chip);
            if (chip) chip->volume_scale = static_cast<float>(volume & 0x7FFF) / 256.0f;
        }
    }
}

int32_t VolumeModifierOf(uint8_t raw) {
    // 0x00..0xC0 are 0..192, 0xC1..0xFF are -63..-1; -63 stands for -64 so
    // that a quarter of the level can be written.
    if (raw == 0xC1) return -64;
    return raw <= 0xC0 ? raw : raw - 256;
}

}  // namespace

float VgmFile::VolumeGain() const { return std::exp2(static_cast<float>(volume_modifier) / 32.0f); }

std::optional<VgmFile> ParseVgmFile(std::vector<uint8_t> bytes, std::string& error) {
    if (bytes.size() < kMinHeaderSize) {
        error = "the file is too short for a VGM header";
        return std::nullopt;
    }
    VgmFile file;
    file.bytes = std::move(bytes);
    const auto file_size = static_cast<uint32_t>(std::min<size_t>(file.bytes.size(), UINT32_MAX));
    HeaderReader header(file.bytes, file_size);
    if (header.U32(0x00) != kVgmMark) {
        error = "the file has no \"Vgm \" mark";
        return std::nullopt;
    }
    file.version = header.U32(0x08);

    file.data_offset = kOldDataOffset;
    if (file.version >= 0x150 && header.U32(0x34) != 0)
        file.data_offset = Absolute(0x34, header.U32(0x34));
    if (file.data_offset < kMinHeaderSize || file.data_offset >= file_size) {
        error = "the VGM data offset points outside the file";
        return std::nullopt;
    }
    header.SetEnd(file.data_offset);

    const uint32_t eof = Absolute(0x04, header.U32(0x04));
    file.data_end = eof > file.data_offset && eof <= file_size ? eof : file_size;
    if (eof > file_size) file.warnings.push_back("the file is shorter than its header says");

    const uint32_t gd3 = Absolute(0x14, header.U32(0x14));
    if (gd3 != 0) {
        std::string tag_error;
        file.tags = ParseGd3Tags(file.bytes.data(), file_size, gd3, tag_error);
        if (!file.tags) file.warnings.push_back(tag_error);
        if (gd3 > file.data_offset && gd3 < file.data_end) file.data_end = gd3;
    }

    file.total_samples = header.U32(0x18);
    file.loop_samples = header.U32(0x20);
    file.frame_rate_hz = header.U32(0x24);
    const uint32_t loop = Absolute(0x1C, header.U32(0x1C));
    if (loop != 0) {
        if (loop >= file.data_offset && loop < file.data_end)
            file.loop_offset = loop;
        else
            file.warnings.push_back("the loop offset lies outside the VGM data; the song ends");
    }

    if (file.version < kSeparateOpnClocksVersion) {
        // Old files leave these fields blank; these are the values they assume.
        constexpr uint16_t kOldSnFeedback = 0x0009;
        constexpr uint8_t kOldSnShiftWidth = 16;
        ReadChips(file, header);
        for (VgmChip& chip : file.chips) {
            if (chip.kind != ChipKind::kSn76489) continue;
            chip.flags.sn_feedback = kOldSnFeedback;
            chip.flags.sn_shift_width = kOldSnShiftWidth;
        }
    } else {
        ReadChips(file, header);
    }
    ReadExtraHeader(file, header);
    if (file.version >= kVolumeModifierVersion)
        file.volume_modifier = VolumeModifierOf(header.U8(0x7C));
    if (file.version >= kLoopBaseVersion) file.loop_base = static_cast<int8_t>(header.U8(0x7E));
    if (file.version >= kLoopModifierVersion) {
        const uint8_t loop_modifier = header.U8(0x7F);
        file.loop_modifier = loop_modifier == 0 ? 16 : loop_modifier;
    }
    return file;
}

}  // namespace arcsnd::vgm
