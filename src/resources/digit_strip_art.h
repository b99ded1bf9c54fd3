// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The built-in glyph strip of the song number display: 368 x 22 pixels, 23
// cells of 16 pixels (digits 0-9, A b c d E F, x, play, stop, pause, dash,
// blank, and the 8 pixel colon), seven segments with the unlit ones faintly
// visible, over the built-in panel colour. An 8-bit image of 129 colours:
// the background and 64 steps from it towards each of the lit and unlit inks.
QImage DrawDigitStrip();
