// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

// A music pack's picture (a title screen, a cover): the first PNG or JPEG
// file by name in the set's zip. Only the bytes are read here; decoding is
// the window's.

// Pictures larger than this are passed over: a zip can claim any size.
inline constexpr uint64_t kMaxPackPictureBytes = 16u * 1024u * 1024u;

struct PackPictureEntry {
    std::string name;  // the stored name, with any folder part
    uint64_t size = 0;
};

// Of `entries`, the index of the first picture file by name (ASCII letter
// case ignored, then byte order) whose size is at most `max_bytes`; nothing
// when there is none. Pictures are named "*.png", "*.jpg" or "*.jpeg" in any
// letter case; folders ("…/") are not.
std::optional<size_t> FirstPackPicture(const std::vector<PackPictureEntry>& entries,
                                       uint64_t max_bytes = kMaxPackPictureBytes);

struct PackPicture {
    std::string name;
    QByteArray bytes;
};

// The first picture's bytes from the zip at `path`; nothing when the zip
// cannot be read, holds no picture, or the picture cannot be read whole
// within `max_bytes`.
std::optional<PackPicture> ReadPackPicture(const std::string& path,
                                           uint64_t max_bytes = kMaxPackPictureBytes);
