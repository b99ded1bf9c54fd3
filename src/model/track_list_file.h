// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PlayerState;

// One row of a game's track list. Texts are the file's bytes (ANSI, Shift-JIS
// or GBK); they are decoded only for display.
struct TrackListEntry {
    int32_t Song = -1;       // engine song number; -1 marks a comment line
    std::string NumberText;  // "#" line: digits as written; "$" line: "%.3d"; comment: empty
    std::string Title;       // song title, or a comment line's whole text
    int32_t PlayTime = 0;    // ms, 0 = none given

    bool operator==(const TrackListEntry&) const = default;
};

// The loaded track list of the current game, in file order.
using TrackList = std::vector<TrackListEntry>;

// Why reading a list stopped early.
enum class TrackListFault {
    None,
    PlayTimeInvalid,     // version 1: the text between "<" and ">" is not a time
    PlayTimeTooShort,    // version 1: a time below 300 ms
    PlayTimeInvalidV2,   // version 2: the quoted time is not a time
    UnsupportedVersion,  // a song line with "<" in a list that is neither version 1 nor 2
    InvalidNumber,       // a directive value or song number that is not an integer
    ReadFailed,          // the file exists but could not be read (whole)
};

struct TrackListError {
    TrackListFault fault = TrackListFault::None;
    // The text for a message box captioned "Wicket : Error"; empty when fault is None.
    std::string message;
};

// The outcome of reading one list file. The values hold what was read up to
// the point where reading stopped.
struct TrackListLoad {
    TrackList entries;
    int32_t default_song = -1;       // "$default=", -1 when not given
    int32_t highest_song = -1;       // "$songmax=", -1 when not given
    int32_t list_fixed_volume = -1;  // "$fixed_volume=", -1 when not given
    // Whether the game now has a list (the caller's ListLoaded): true when at
    // least one line was read and no fault occurred, and also after
    // InvalidNumber; false for an empty or missing file and the other faults.
    bool loaded = false;
    TrackListError error;
};

// Reads a list file held in memory. Lines end in LF or CR LF; a last line
// without an end is still a line. Never throws.
TrackListLoad ParseTrackList(std::string_view bytes);

// Reads the list file at `path`. A missing file gives an empty result with
// loaded false and no error; a file that cannot be read gives ReadFailed with
// its reason, after the complete lines read before the failure.
TrackListLoad LoadTrackList(const std::string& path);

// The list file of the game whose ROM set is `zip`: app_dir + list_folder +
// zip + ".lst". Empty when `zip` could name a file outside the list folder
// (empty, ".", "..", or containing '/', '\\' or NUL): such a game has no list.
std::string TrackListPath(const std::string& app_dir, const std::string& list_folder,
                          const std::string& zip);

// Replaces `track_list` by the loaded entries and sets DefaultSong,
// HighestSong and ListFixedVolume. Quick, so that a caller that shares the
// list with the engine event handler can hold its lock around this call only.
// Returns load.loaded.
bool ApplyTrackListLoad(TrackListLoad&& load, PlayerState& state, TrackList& track_list);

// Loads the list of the game whose ROM set is `zip` from the first of
// DataFolders(state) that holds it, under state.ListFolder, into `track_list` and `state`. Returns
// what the caller stores as ListLoaded. When `error` is given it receives the fault, if any; the
// caller shows the message (caption "Wicket : Error", error icon, OK) and refreshes the list
// window's rows. The InvalidNumber box belongs to the main window.
bool Load_List(const std::string& zip, PlayerState& state, TrackList& track_list,
               TrackListError* error = nullptr);

// A play time as shown beside a song title: "" for 0 or less, else "mm:ss",
// "mm:ss.t" or "mm:ss.hh" (milliseconds below ten are not shown).
std::string PlayTimeText(int32_t play_time_ms);
