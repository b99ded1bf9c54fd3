// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The built-in level meter strip: 60 x 145 pixels, 24 bits. Six columns of
// 10 pixels: left unlit, lit, peak, then the same for the right channel.
// Row 0 is a margin; level k (1..48) owns rows 145 - 3k to 147 - 3k, a
// segment of two rows over a one-row gap. Unlit columns are the plain meter
// background; lit segments shade from a dim green at the bottom to a bright
// amber at the top, the level-48 segment red; peak segments are bright, the
// level-48 one red.
QImage DrawLevelStrip();
