// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/engine_api.h"
#include "model/rom_list.h"

// What opening the engine needs to know, copied so that it can run on a
// thread of its own while the windows are made.
struct EngineOpening {
    std::string library_path;
    int32_t sample_rate = 0;
    int32_t stereo_mix = 0;
    bool reset_normalize = false;
    std::vector<std::string> data_folders;
    std::string list_folder;
};

// What opening leaves for the windows: the catalogue as the player shows it
// and the problems to name to the user.
struct OpenedEngine {
    std::string library_error;
    GameCatalogue catalogue;
    std::string titles_error;
};

// Loads the library, sets its options and initialises it with the program's
// event callback, in the engine's fixed order, then builds the catalogue from
// it and applies the localized titles. Never null: a missing library gives an
// engine that answers nothing, with library_error saying why.
std::unique_ptr<EngineApi> OpenEngineAndCatalogue(const EngineOpening& opening,
                                                  OpenedEngine& opened);
