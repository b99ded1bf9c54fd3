// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Resource paths of the built-in glyph bitmaps (the default theme's).
inline constexpr char kDigits3Resource[] = ":/glyphs/DIGITS3.bmp";
inline constexpr char kLevel3Resource[] = ":/glyphs/LEVEL3.bmp";
inline constexpr char kIcons3Resource[] = ":/glyphs/ICONS3.bmp";
