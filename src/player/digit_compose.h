// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

#include <cstdint>
#include <vector>

#include "player/display_theme.h"

// Off-screen composition of the song number display. The widgets only copy
// the finished images.

// A platform colour value (red in the lowest byte) as a QColor.
QColor PlatformColor(uint32_t value);

// Lays `cells` of `strip` out from x = 0 over `background` into `buffer`
// (RGB888, the background's size): copied straight, or blended with the
// background when the theme says so. Cells outside the strip's 23 leave their
// place as the background.
void ComposeDigits(QImage& buffer, const QImage& background, const QImage& strip,
                   const std::vector<int32_t>& cells, const DisplayTheme& theme);

// Combines every pixel of `glyphs` into `buffer` channel by channel (both
// taken as RGB888; the buffer is left as RGB888): buffer + glyph, or buffer - glyph with
// `subtract`, each limited to 0..255. Black glyph pixels leave the buffer unchanged.
void BlendGlyphs(QImage& buffer, const QImage& glyphs, bool subtract);
