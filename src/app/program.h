#pragma once

#include <memory>

#include "catalogue/rom_list.h"
#include "engine/engine_api.h"
#include "engine/level_ring.h"
#include "engine/player_state.h"
#include "lists/track_list_file.h"
#include "settings/settings.h"

// Everything the windows share for the whole run. Owned by the program entry
// (or by a test), handed to every window by reference.
struct Program {
    Settings settings;
    PlayerState state;
    std::unique_ptr<EngineApi> engine = std::make_unique<NullEngine>();
    GameCatalogue catalogue;
    TrackList track_list;  // the loaded game's track list, in file order
    // Levels of the audio blocks on their way to the level meter: pushed by
    // the engine's audio-block event, read by the meter thread.
    LevelRing level_ring;
    // True while the five windows are being created; the player window's
    // move handling does nothing meanwhile.
    bool CreatingWindows = false;
};
