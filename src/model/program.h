// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "model/engine_api.h"
#include "model/level_ring.h"
#include "model/player_state.h"
#include "model/rom_list.h"
#include "model/settings.h"
#include "model/track_list_file.h"

// Everything the windows share for the whole run. Owned by the program entry
// (or by a test), handed to every window by reference.
struct Program {
    Settings settings;
    PlayerState state;
    std::unique_ptr<EngineApi> engine = std::make_unique<NullEngine>();
    GameCatalogue catalogue;
    // The loaded game's track list, in file order; written on the UI thread only.
    TrackList track_list;
    // Levels of the audio blocks, written where event 9 arrives, read by the meter.
    LevelRing level_ring;
    // True while the five windows are being created; the player window's
    // move handling does nothing meanwhile.
    bool CreatingWindows = false;
};
