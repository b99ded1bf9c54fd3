#pragma once

// Resource paths of the built-in glyph bitmaps (the default theme's).
inline constexpr char kDigits3Resource[] = ":/glyphs/DIGITS3.bmp";
