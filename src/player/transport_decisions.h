// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>

#include "model/player_state.h"
#include "model/track_list_file.h"

// Where playback stands, as the next and previous actions read it.
struct TransportPosition {
    int32_t current_song = -1;
    int32_t highest_song = -1;
    int32_t list_position = -1;  // index in the track list, -1 none
    bool list_mode = false;
    bool list_loaded = false;
};

// The song to move to and its track list index.
struct SongCursor {
    int32_t song = -1;
    int32_t list_position = -1;

    bool operator==(const SongCursor&) const = default;
};

// Index of the first entry playing `song`, -1 when none does.
int32_t FindSongEntry(const TrackList& track_list, int32_t song);

// The next song: in list mode the next song entry after list_position
// (comment lines skipped; from the first entry when list_position is -1), in
// plain mode the next song number up to highest_song, with its entry when a
// list is loaded. Nothing at the end.
std::optional<SongCursor> NextSongCursor(const TransportPosition& position,
                                         const TrackList& track_list);

// The mirror image of NextSongCursor; plain mode stops at song 0.
std::optional<SongCursor> PreviousSongCursor(const TransportPosition& position,
                                             const TrackList& track_list);

// Transport keys closer together than this are taken as one.
inline constexpr uint32_t kKeyGuardMs = 130;

// A debounced transport key counts only when more than kKeyGuardMs have passed
// since last_key_tick (ticks wrap; the difference is taken modulo 2^32). An
// accepted key moves last_key_tick to now; an ignored one leaves it.
bool AcceptTransportKey(uint32_t now, uint32_t& last_key_tick);

// What a key of the player window does.
enum class PlayerKey {
    None,
    Load,            // Ctrl+O, Numpad 0
    Close,           // Ctrl+Q
    FocusTrackList,  // Backspace
    VolumeUp,
    VolumeDown,
    ToggleAutoMove,  // Num *
    ToggleListMode,  // Num /
    // Transport keys: only while a game is ready; debounced except Stop.
    Enter,
    Play,
    Pause,
    Next,
    Previous,
    Stop,
};

PlayerKey PlayerKeyFor(int key, Qt::KeyboardModifiers modifiers);

bool IsTransportKey(PlayerKey key);

// What the tray menu offers when it opens: the song items with a game
// ready, Load while the options dialog is closed, Options while the ROM
// browser is closed.
struct TrayMenuOffer {
    bool song_items = false;
    bool load = false;
    bool options = false;
};
TrayMenuOffer TrayMenuOfferFor(const PlayerState& state);

// The track list window's gain label after the normalization switch changed.
QString NormalizeLabelText(bool normalizing, int32_t normalization_gain, int32_t list_fixed_volume);
