// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/track_list_rows.h"

#include <algorithm>
#include <cstdio>

#include "model/player_state.h"

TrackListRow MakeTrackListRow(const TrackListEntry& entry, int32_t row, int32_t list_position,
                              bool hexadecimal) {
    TrackListRow shown;
    shown.title = entry.Title;
    shown.playing = row == list_position;
    if (entry.Song == -1) return shown;
    shown.has_number_box = true;
    if (hexadecimal) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%.2x", static_cast<uint32_t>(entry.Song));
        shown.number = text;
    } else {
        shown.number = entry.NumberText;
    }
    return shown;
}

std::string RowAccessibleText(const TrackListRow& row) {
    if (!row.has_number_box) return row.title;
    return row.number + " " + row.title;
}

int32_t NumberBoxWidth(int32_t chars, int32_t digit_width_px) { return chars * digit_width_px + 7; }

int32_t RowToPlay(const TrackList& track_list, const PlayerState& state, int32_t selected_row) {
    if (!state.ListLoaded || !state.GameLoaded || state.Loading) return -1;
    if (selected_row < 0 || static_cast<size_t>(selected_row) >= track_list.size()) return -1;
    if (track_list[static_cast<size_t>(selected_row)].Song == -1) return -1;
    return selected_row;
}

int32_t TopRowToShow(int32_t row, int32_t row_count, int32_t top_row, int32_t visible_rows) {
    if (row_count <= 0 || row < 0) return top_row;
    // A list too low for one whole row still shows the row it was asked for.
    const int32_t visible = std::max(visible_rows, 1);
    if (row < top_row) return row;
    if (row > top_row + visible - 1) return row - visible + 1;
    return top_row;
}

int32_t VisibleRowCount(int32_t height_px, int32_t row_height_px) {
    if (row_height_px <= 0) return 0;
    return std::max(height_px - 4, 0) / row_height_px;
}

ListFont ListFontFor(Language language) {
    switch (language) {
        case Language::JP:
            return {"MS PGothic", 9, 2, false};
        case Language::CN:
            return {"SimSun", 9, 2, false};
        case Language::EN:
            break;
    }
    return {"Tahoma", 8, 3, true};
}

std::string VolumeStatusText(bool normalizing, int32_t gain_percent, int32_t fixed_volume) {
    // "Normaliation" is how this label has always spelled it; the clock's own
    // update spells it correctly.
    if (normalizing) {
        if (gain_percent > 0) return "Normaliation Gain: " + std::to_string(gain_percent) + " %";
        return "Normaliation Gain: --- %";
    }
    if (fixed_volume != -1) return "Fixed Volume: " + std::to_string(fixed_volume) + " %";
    return "Fixed Volume: --- %";
}
