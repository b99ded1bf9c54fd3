// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/hardware_text.h"

#include <array>
#include <cstring>
#include <string_view>

#include "pack/vgm_header.h"

namespace arcsnd {
namespace {

// NSF and NSFE share the expansion-chip bits.
std::string NesText(uint8_t expansion_bits) {
    static constexpr std::array<std::string_view, 6> kExpansions = {
        "VRC6", "VRC7", "FDS", "MMC5", "Namco 163", "Sunsoft 5B"};
    std::string text = "2A03";
    for (size_t bit = 0; bit < kExpansions.size(); ++bit) {
        if (expansion_bits & (1u << bit)) {
            text += ", ";
            text += kExpansions[bit];
        }
    }
    return text;
}

uint8_t NsfExpansionBits(std::span<const uint8_t> data) {
    return data.size() > 0x7B ? data[0x7B] : 0;
}

// NSFE: "NSFE", then chunks of (length, id, data); INFO's byte 7 is the
// expansion byte.
uint8_t NsfeExpansionBits(std::span<const uint8_t> data) {
    size_t at = 4;
    while (at + 8 <= data.size()) {
        const uint32_t length = uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 |
                                uint32_t{data[at + 2]} << 16 | uint32_t{data[at + 3]} << 24;
        if (std::memcmp(&data[at + 4], "INFO", 4) == 0) {
            return length > 7 && at + 8 + 7 < data.size() ? data[at + 8 + 7] : 0;
        }
        if (length > data.size() - at - 8) break;
        at += 8 + length;
    }
    return 0;
}

// KSS byte 0x0F: bit 1 a Sega SN76489 tune, bit 0 the FM unit (YM2413), and
// on MSX bit 3 the MSX-AUDIO (Y8950).
std::string KssText(std::span<const uint8_t> data) {
    const uint8_t flags = data.size() > 0x0F ? data[0x0F] : 0;
    if (flags & 0x02) return (flags & 0x01) ? "SN76489, YM2413" : "SN76489";
    std::string text = "AY-3-8910, SCC";
    if (flags & 0x01) text += ", YM2413";
    if (flags & 0x08) text += ", Y8950";
    return text;
}

// A SAP with "STEREO" in its text header has two POKEYs.
std::string SapText(std::span<const uint8_t> data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()),
                                std::min<size_t>(data.size(), 4096));
    const size_t header_end = text.find('\xFF');
    return text.substr(0, header_end).find("\nSTEREO") != std::string_view::npos ? "POKEY x2"
                                                                                 : "POKEY";
}

}  // namespace

std::string SoundHardwareText(MusicFormat format, std::span<const uint8_t> data) {
    switch (format) {
        case MusicFormat::Vgm: {
            const auto header = ReadVgmHeader(data, nullptr);
            return header ? ChipListText(*header) : "";
        }
        case MusicFormat::Gym:
            return "YM2612, SN76489";
        case MusicFormat::Nsf:
            return NesText(NsfExpansionBits(data));
        case MusicFormat::Nsfe:
            return NesText(NsfeExpansionBits(data));
        case MusicFormat::Spc:
            return "SPC700, S-DSP";
        case MusicFormat::Gbs:
            return "LR35902 APU";
        case MusicFormat::Hes:
            return "HuC6280";
        case MusicFormat::Kss:
            return KssText(data);
        case MusicFormat::Ay:
            return "AY-3-8910";
        case MusicFormat::Sap:
            return SapText(data);
    }
    return "";
}

}  // namespace arcsnd
