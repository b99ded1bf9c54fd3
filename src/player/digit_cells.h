// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// Cells of the glyph strip of the song number display.
inline constexpr int32_t kCellX = 16;      // the x of the "0x" prefix
inline constexpr int32_t kCellDash = 20;   // middle segment only
inline constexpr int32_t kCellBlank = 21;  // every segment unlit
inline constexpr int32_t kCellColon = 22;  // narrower than the others
inline constexpr int32_t kMaxNumberCells = 6;

// What the song number display shows.
struct DigitDisplayState {
    int32_t song = -1;  // -1 (or any negative number): no song
    bool hexadecimal = false;
    int32_t status_glyph = 18;
    std::string minutes = "00";
    std::string seconds = "00";
    int32_t blink_counter = 0;  // 100 and more: the time is hidden
};

// The cells laid out from left to right: the number field, the status glyph
// and the time. A number that needs more than six cells (seven decimal or
// five hexadecimal digits) shows six dashes instead of a wrong number.
std::vector<int32_t> DigitCells(const DigitDisplayState& display);

// The display as words for screen readers, e.g. "Song 005, playing, 01:23"
// or "no song, stopped, 00:00".
// The time is named also while it blinks.
QString DigitDisplayDescription(const DigitDisplayState& display);
