// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/header_arrow_layout.h"

#include <gtest/gtest.h>

// Found by GoogleTest next to EdgeRect, so that a failure shows the edges.
static void PrintTo(const EdgeRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

struct LayoutCase {
    const char* name;
    EdgeRect item;
    int32_t caption_width;
    bool pressed;
    EdgeRect text;
    EdgeRect arrow;
};

// An item 20 high at x 100: the text area starts as {104, 102, right - 4, 119}.
const LayoutCase kLayoutCases[] = {
    {"room for caption and arrow: the arrow follows the caption",
     {100, 0, 300, 20},
     40,
     false,
     {106, 2, 155, 19},
     {155, 4, 162, 11}},
    {"exactly caption + 16 still has room",
     {100, 0, 164, 20},
     40,
     false,
     {106, 2, 155, 19},
     {155, 4, 162, 11}},
    {"one pixel short: arrow at the right, text ends 9 before it",
     {100, 0, 163, 20},
     40,
     false,
     {106, 2, 143, 19},
     {152, 4, 159, 11}},
    {"six pixels is still the squeezed case",
     {100, 0, 114, 20},
     40,
     false,
     {106, 2, 94, 19},
     {103, 4, 110, 11}},
    {"narrower than six: arrow hangs at the left, text stays",
     {100, 0, 113, 20},
     40,
     false,
     {104, 2, 109, 19},
     {103, 4, 110, 11}},
    {"pressed moves text and arrow 1 right and 1 down",
     {100, 0, 164, 20},
     40,
     true,
     {107, 3, 156, 20},
     {156, 5, 163, 12}},
};

TEST(HeaderArrowLayout, PlacesCaptionAndArrow) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        const HeaderArrowLayout layout = LayOutHeaderArrow(c.item, c.caption_width, c.pressed);
        EXPECT_EQ(c.text, layout.text);
        EXPECT_EQ(c.arrow, layout.arrow);
    }
}

// The etched arrow keeps its two lines; an ink too close to the face gives way
// to the face's text colour.
TEST(EtchedArrowInks, EachInkStandsOutFromTheFace) {
    struct Case {
        const char* name;
        uint32_t face, dark, light, text;
        ArrowInks inks;
    };
    const Case cases[] = {
        {"classic grey face: shade and light as they are",
         0xC0C0C0,
         0x808080,
         0xFFFFFF,
         0x000000,
         {0x808080, 0xFFFFFF}},
        {"light face: white light vanishes, text instead",
         0xEFEFEF,
         0x9F9F9F,
         0xFFFFFF,
         0x000000,
         {0x9F9F9F, 0x000000}},
        {"dark face: dark shade vanishes, text instead",
         0x353535,
         0x232323,
         0x7F7F7F,
         0xFFFFFF,
         {0xFFFFFF, 0x7F7F7F}},
        {"flat palette: both lines in the text colour",
         0xFFFFFF,
         0xFFFFFF,
         0xFFFFFF,
         0x101010,
         {0x101010, 0x101010}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.inks, EtchedArrowInks(c.face, c.dark, c.light, c.text));
    }
}

}  // namespace
