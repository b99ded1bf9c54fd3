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

}  // namespace
