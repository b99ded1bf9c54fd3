// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A rectangle as left, top, right, bottom; right and bottom are exclusive.
struct EdgeRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const EdgeRect&) const = default;
};

// Where the sorted column's header item puts its caption and its 7 x 7 arrow.
struct HeaderArrowLayout {
    EdgeRect text;
    EdgeRect arrow;
};

// `item` is the header item's rectangle, `caption_width` the caption's width in
// the list's font; while `pressed`, caption and arrow sit 1 pixel right and down.
HeaderArrowLayout LayOutHeaderArrow(const EdgeRect& item, int32_t caption_width, bool pressed);

// The two inks (0xRRGGBB) of the etched sort arrow on a header face: the
// palette's shade and light where each stands out from the face by at least
// kArrowContrast steps of grey, else the face's text colour, so that the arrow
// shows on light faces and dark ones alike.
inline constexpr int32_t kArrowContrast = 48;
struct ArrowInks {
    uint32_t shadow = 0;
    uint32_t light = 0;
    bool operator==(const ArrowInks&) const = default;
};
ArrowInks EtchedArrowInks(uint32_t face, uint32_t dark, uint32_t light, uint32_t text);
