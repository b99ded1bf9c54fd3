// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

#include "model/rom_list.h"

// The 16 x 16 status icons on white: a grey ROM chip, with a red cross when
// the set is missing and with a yellow exclamation mark when it has a problem.
// Drawn once, on first use (UI thread only).
const QPixmap& RomStatusIcon(RomStatus status);
