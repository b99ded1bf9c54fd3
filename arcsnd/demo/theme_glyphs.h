// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bitmap24.h"

// Colours of the seven-segment digit strip.
struct DigitLook {
    Rgb background;
    Rgb lit;
    Rgb unlit;
    double glow = 0;   // strength of a soft halo around lit segments, 0 for none
    double slant = 0;  // italic shear: horizontal shift per pixel of height
};

// The digit strip: 22 cells of `digit_width` x 22 pixels (0-9, A b c d E F,
// X, play, stop, pause, dash, blank) and the colon cell of `colon_width`.
Bitmap24 DrawDigitStrip(const DigitLook& look, int digit_width, int colon_width);

struct LevelLook {
    Rgb background;
    Rgb unlit;
    Rgb lit_low;   // level 1
    Rgb lit_mid;   // level 24
    Rgb lit_high;  // level 47
    Rgb top;       // level 48, lit and peak
    Rgb peak;
};

// The level strip, 60 x 145: unlit, lit and peak columns for the left channel
// and then the right; level k owns rows 145 - 3k to 147 - 3k.
Bitmap24 DrawLevelStrip(const LevelLook& look);

struct IconLook {
    Rgb background;
    Rgb on;
    Rgb off;
};

// The icon strip, 132 x 28: NORM on and off, LIST on and off, AUTO on and off.
Bitmap24 DrawIconStrip(const IconLook& look);
