// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The theme's values for the song number display and the title line, with
// the built-in theme's defaults. Colours are platform colour values: red in
// the lowest byte, then green, then blue.
struct DisplayTheme {
    int32_t DIGIT_WIDTH = 16;
    int32_t COLON_WIDTH = 8;
    bool DIGIT_BLEND = false;
    bool SUBTRACT_BLEND = false;
    uint32_t TB_BGCOLOR = 0x91B0BD;    // title line background while the title box shows
    uint32_t TB_SONGCOLOR = 0x394449;  // title line text
};
