// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include "player/display_theme.h"

// Lays a few song number displays out the way the player window does, from
// `strip` over `background` (the player's back picture, 377 x 161). Returns
// false when a composed display does not have the display's size.
bool ComposeSampleDisplays(const QImage& background, const QImage& strip,
                           const DisplayTheme& theme);
