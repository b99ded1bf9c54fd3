// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/header_arrow_layout.h"

#include <cstdlib>

#include <initializer_list>

namespace {

constexpr int32_t kArrowSize = 7;

}  // namespace

HeaderArrowLayout LayOutHeaderArrow(const EdgeRect& item, int32_t caption_width, bool pressed) {
    EdgeRect text{item.left + 4, item.top + 1 + 1, item.right - 4, item.bottom - 1};
    EdgeRect arrow;
    if (text.Width() >= caption_width + 16) {
        text.left += 2;
        arrow.left = text.left + caption_width + 9;
        arrow.right = text.left + caption_width + 16;
        text.right = arrow.left;
    } else if (text.Width() < 6) {
        arrow.left = text.left - 1;
        arrow.right = text.left + 6;
    } else {
        text.left += 2;
        arrow.right = text.right;
        arrow.left = text.right - kArrowSize;
        text.right = arrow.left - 9;
    }
    arrow.top = text.top + 2;
    arrow.bottom = arrow.top + kArrowSize;
    if (pressed) {
        for (EdgeRect* rect : {&text, &arrow}) {
            rect->left += 1;
            rect->right += 1;
            rect->top += 1;
            rect->bottom += 1;
        }
    }
    return HeaderArrowLayout{text, arrow};
}

namespace {

// The grey step of a colour, weighted as the eye sees it.
int32_t GreyOf(uint32_t rgb) {
    const int32_t red = static_cast<int32_t>((rgb >> 16) & 0xFF);
    const int32_t green = static_cast<int32_t>((rgb >> 8) & 0xFF);
    const int32_t blue = static_cast<int32_t>(rgb & 0xFF);
    return (red * 11 + green * 16 + blue * 5) / 32;
}

uint32_t InkOn(uint32_t face, uint32_t ink, uint32_t text) {
    return std::abs(GreyOf(ink) - GreyOf(face)) >= kArrowContrast ? ink : text;
}

}  // namespace

ArrowInks EtchedArrowInks(uint32_t face, uint32_t dark, uint32_t light, uint32_t text) {
    return {InkOn(face, dark, text), InkOn(face, light, text)};
}
