// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The ROM browser's columns. The values are stored in wicket.ini (column
// widths and order by index, the sort history as ±(value + 1)): they never move.
enum class RomColumn : int32_t {
    Title = 0,
    Year = 1,
    Rom = 2,
    Manufacturer = 3,
    System = 4,
    List = 5,
};

inline constexpr int32_t kRomColumnCount = 6;

using RomColumnValues = std::array<int32_t, kRomColumnCount>;

// Captions and design widths, by column index.
inline constexpr std::array<const char*, kRomColumnCount> kRomColumnCaptions{
    "Title", "Year", "ROM", "Manufacturer", "System", "List"};
inline constexpr RomColumnValues kRomColumnDesignWidths{260, 52, 70, 100, 208, 37};
inline constexpr RomColumnValues kRomColumnDesignOrder{0, 1, 2, 3, 4, 5};

// Widest column a setting may ask for, in pixels; a larger value is not taken
// as a width, so that six columns can never overflow the header's length.
inline constexpr int32_t kMaxRomColumnWidth = 32767;

// RB_COLUMN_WIDTHS: six widths by column index. The value is taken only as a
// whole: exactly six comma-separated whole numbers (digits only, no sign or
// blank), each at most kMaxRomColumnWidth. Otherwise (also when empty) nullopt.
std::optional<RomColumnValues> ParseColumnWidths(std::string_view text);

// RB_COLUMN_ORDER: for each display position from the left, the column index.
// Taken only as a whole: six whole numbers forming a permutation of 0..5.
std::optional<RomColumnValues> ParseColumnOrder(std::string_view text);

// "260,52,70,100,208,37": the form both settings are written in.
std::string JoinColumnValues(const RomColumnValues& values);
