// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "model/settings.h"
#include "model/track_list_file.h"

struct PlayerState;

// What one row of the list window shows for its entry. Texts are bytes, as
// the list file holds them; the window decodes them by list language.
struct TrackListRow {
    bool has_number_box = false;  // song entries; comment lines start at the margin
    std::string number;           // the number box's text, empty for a comment line
    std::string title;            // the title, or a comment line's whole text
    bool playing = false;         // the current entry: title in bold, playing colour
};

// The row of `entry` at index `row`, with ListPosition `list_position`. With
// `hexadecimal` a song shows as "0x%.2x" of its number, else as written.
TrackListRow MakeTrackListRow(const TrackListEntry& entry, int32_t row, int32_t list_position,
                              bool hexadecimal);

// The row's text for screen readers and item views: number and title
// separated by a space, or the comment text alone.
std::string RowAccessibleText(const TrackListRow& row);

// Pixels left to a number of `chars` characters before the title begins.
int32_t NumberBoxWidth(int32_t chars, int32_t digit_width_px);

// The row that a double click or Enter plays: `selected_row` when a game and
// its list are loaded, nothing is loading, and the row is a song entry;
// otherwise -1.
int32_t RowToPlay(const TrackList& track_list, const PlayerState& state, int32_t selected_row);

// The first visible row after making `row` visible in a list of `row_count`
// rows that shows `visible_rows` rows from `top_row` on. A negative row, or an
// empty list, leaves `top_row` as it is.
int32_t TopRowToShow(int32_t row, int32_t row_count, int32_t top_row, int32_t visible_rows);

// Rows that fit a list of `height_px` pixels, of which 4 are its frame.
int32_t VisibleRowCount(int32_t height_px, int32_t row_height_px);

// The list font of a list language and what its rows add to the font height.
struct ListFont {
    const char* family;
    int32_t point_size;
    int32_t extra_row_px;
    bool top_aligned;  // EN rows put their text at the top, the others centre it
};
ListFont ListFontFor(Language language);

// The status label's text for the output level: the normalization gain in
// percent while normalizing (0 or less: unknown), else the list's fixed volume
// (-1: none).
std::string VolumeStatusText(bool normalizing, int32_t gain_percent, int32_t fixed_volume);
