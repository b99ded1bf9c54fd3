// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The sizes the program icon is drawn in, as the desktop's icon theme keeps them.
inline constexpr int kProgramIconSizes[] = {16, 32, 48, 64, 128, 256};

// The program icon, size x size pixels with a transparent surround: the shapes
// of wicket.svg, scaled.
QImage DrawProgramIcon(int size_px);
