// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Unpacks gzip data (a .vgz is a gzipped VGM) with zlib.
namespace arcsnd {

// No music file comes near this; a larger output is a zip bomb, refused.
inline constexpr size_t kMaxInflatedBytes = size_t{64} << 20;

// The unpacked bytes when `data` starts with the gzip magic, else `data` as
// it is. nullopt with `error` set when the gzip stream is damaged, cut short
// or would unpack to more than `max_bytes`.
std::optional<std::vector<uint8_t>> InflateIfGzip(std::span<const uint8_t> data, std::string* error,
                                                  size_t max_bytes = kMaxInflatedBytes);

bool IsGzip(std::span<const uint8_t> data);

}  // namespace arcsnd
