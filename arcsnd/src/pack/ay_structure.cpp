// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/ay_structure.h"

#include <optional>

namespace arcsnd {
namespace {

constexpr size_t kHeaderBytes = 20;
constexpr size_t kSongEntryBytes = 4;  // name pointer, data pointer
constexpr size_t kSongDataBytes = 14;  // channels, noise, lengths, registers, two pointers
constexpr size_t kPointsBytes = 6;     // stack, init, interrupt
constexpr size_t kBlockBytes = 6;      // address, length, offset

uint16_t ReadBe16(std::span<const uint8_t> file, size_t at) {
    return static_cast<uint16_t>(file[at] << 8 | file[at + 1]);
}

// Pointers in the format are signed 16-bit offsets from the pointer's own
// place. The target must leave `bytes` bytes inside the file.
std::optional<size_t> Follow(std::span<const uint8_t> file, size_t at, size_t bytes) {
    if (at + 2 > file.size()) return std::nullopt;
    const auto offset = static_cast<int16_t>(ReadBe16(file, at));
    const int64_t target = static_cast<int64_t>(at) + offset;
    if (offset == 0 || target < 0 || static_cast<uint64_t>(target) + bytes > file.size()) {
        return std::nullopt;
    }
    return static_cast<size_t>(target);
}

bool BlocksFit(std::span<const uint8_t> file, size_t blocks) {
    // The list ends at an address of 0; every block before it must be whole.
    for (size_t at = blocks;; at += kBlockBytes) {
        if (at + 2 > file.size()) return false;
        if (ReadBe16(file, at) == 0) return true;
        if (at + kBlockBytes > file.size() || !Follow(file, at + 4, 1)) return false;
    }
}

}  // namespace

std::string AyStructureFault(std::span<const uint8_t> file) {
    if (file.size() < kHeaderBytes) return "AY header cut short";
    const size_t song_count = size_t{file[16]} + 1;
    const std::optional<size_t> songs = Follow(file, 18, song_count * kSongEntryBytes);
    if (!songs) return "AY song table outside the file";
    for (size_t song = 0; song < song_count; ++song) {
        const size_t entry = *songs + song * kSongEntryBytes;
        const std::optional<size_t> data = Follow(file, entry + 2, kSongDataBytes);
        if (!data) return "AY song " + std::to_string(song + 1) + ": data outside the file";
        const std::optional<size_t> points = Follow(file, *data + 10, kPointsBytes);
        const std::optional<size_t> blocks = Follow(file, *data + 12, 2);
        if (!points || !blocks || !BlocksFit(file, *blocks)) {
            return "AY song " + std::to_string(song + 1) + ": code outside the file";
        }
    }
    return {};
}

}  // namespace arcsnd
