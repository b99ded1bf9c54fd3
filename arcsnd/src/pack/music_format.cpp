// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/music_format.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "pack/vgm_header.h"

namespace arcsnd {
namespace {

std::string LowerExtension(std::string_view file_name) {
    const size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos || file_name.find('/', dot) != std::string_view::npos) {
        return {};
    }
    std::string extension(file_name.substr(dot + 1));
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

// KSS header byte 0x0F, bit 1: the tune drives a Master System's SN76489.
bool KssIsSega(std::span<const uint8_t> data) {
    return data.size() > 0x0F && (data[0x0F] & 0x02) != 0;
}

}  // namespace

std::optional<MusicFormat> MusicFormatFromFileName(std::string_view file_name) {
    static constexpr std::array<std::pair<std::string_view, MusicFormat>, 11> kExtensions = {{
        {"vgm", MusicFormat::Vgm},
        {"vgz", MusicFormat::Vgm},
        {"gym", MusicFormat::Gym},
        {"nsf", MusicFormat::Nsf},
        {"nsfe", MusicFormat::Nsfe},
        {"spc", MusicFormat::Spc},
        {"gbs", MusicFormat::Gbs},
        {"hes", MusicFormat::Hes},
        {"kss", MusicFormat::Kss},
        {"ay", MusicFormat::Ay},
        {"sap", MusicFormat::Sap},
    }};
    const std::string extension = LowerExtension(file_name);
    for (const auto& [name, format] : kExtensions) {
        if (extension == name) return format;
    }
    return std::nullopt;
}

std::string_view FormatNameOf(MusicFormat format) {
    switch (format) {
        case MusicFormat::Vgm:
            return "VGM";
        case MusicFormat::Gym:
            return "GYM";
        case MusicFormat::Nsf:
            return "NSF";
        case MusicFormat::Nsfe:
            return "NSFE";
        case MusicFormat::Spc:
            return "SPC";
        case MusicFormat::Gbs:
            return "GBS";
        case MusicFormat::Hes:
            return "HES";
        case MusicFormat::Kss:
            return "KSS";
        case MusicFormat::Ay:
            return "AY";
        case MusicFormat::Sap:
            return "SAP";
    }
    return "?";
}

std::string_view SystemNameOf(MusicFormat format, std::span<const uint8_t> data) {
    switch (format) {
        case MusicFormat::Vgm: {
            const auto header = ReadVgmHeader(data, nullptr);
            if (!header || header->ClockOf(VgmChip::Ym2612) != 0 ||
                header->ClockOf(VgmChip::Sn76489) == 0) {
                return "Sega Mega Drive";
            }
            return "Sega Master System";
        }
        case MusicFormat::Gym:
            return "Sega Mega Drive";
        case MusicFormat::Nsf:
        case MusicFormat::Nsfe:
            return "Nintendo Entertainment System";
        case MusicFormat::Spc:
            return "Super Nintendo";
        case MusicFormat::Gbs:
            return "Game Boy";
        case MusicFormat::Hes:
            return "PC Engine";
        case MusicFormat::Kss:
            return KssIsSega(data) ? "Sega Master System" : "MSX";
        case MusicFormat::Ay:
            return "ZX Spectrum";
        case MusicFormat::Sap:
            return "Atari 8-bit";
    }
    return "";
}

bool HoldsSeveralTracks(MusicFormat format) {
    switch (format) {
        case MusicFormat::Vgm:
        case MusicFormat::Gym:
        case MusicFormat::Spc:
            return false;
        default:
            return true;
    }
}

}  // namespace arcsnd
