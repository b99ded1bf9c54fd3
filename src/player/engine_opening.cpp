// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/engine_opening.h"

#include "engine/engine_events.h"
#include "engine/library_engine.h"
#include "model/game_catalogue.h"
#include "platform/file_locations.h"

std::unique_ptr<EngineApi> OpenEngineAndCatalogue(const EngineOpening& opening,
                                                  OpenedEngine& opened) {
    EngineLibrary library = LoadEngineLibrary(opening.library_path);
    // The error is moved out at once, and the engine is used whether or not the library loaded.
    opened.library_error = std::move(library.error);
    EngineApi& engine = *library.engine;
    // Options are set before Init, and the normalization flag only after it, in the order the
    // engine expects.
    engine.SetOption(ARCSND_OPT_RESERVED4, 14);
    engine.SetOption(ARCSND_OPT_VOLUME, 100);
    engine.SetOption(ARCSND_OPT_SAMPLE_RATE, opening.sample_rate);
    engine.SetOption(ARCSND_OPT_RESERVED0, 0);
    engine.SetOption(ARCSND_OPT_WAV_LOGGING, 0);
    engine.SetOption(ARCSND_OPT_RESERVED5, 0);
    engine.SetOption(ARCSND_OPT_STEREO_MIX, opening.stereo_mix);
    engine.Init(nullptr, EngineCallback);
    // A true reset_normalize clears the keep flag (0); a false one sets it (1).
    engine.SetOption(ARCSND_OPT_KEEP_NORMALIZE, opening.reset_normalize ? 0 : 1);
    opened.catalogue = BuildCatalogue(engine);
    // The titles file is looked up as list_folder plus "titles.txt" across data_folders. Any
    // problem with it is kept in titles_error for the windows to show.
    opened.titles_error = ApplyTitleTable(
        opened.catalogue,
        FirstFolderHolding(opening.data_folders, opening.list_folder + "titles.txt"),
        opening.list_folder);
    // The caller takes ownership of the engine; opened keeps only the catalogue and the messages.
    return std::move(library.engine);
}
