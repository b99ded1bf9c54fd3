// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "model/engine_api.h"

struct EngineLibrary {
    std::unique_ptr<EngineApi> engine;  // never null: a NullEngine when loading failed
    std::string error;                  // empty on success, else names the file and what is missing
};

// Loads the engine library from exactly `path` (never from the search path)
// and resolves all six functions. Any failure gives a NullEngine and a message.
EngineLibrary LoadEngineLibrary(const std::string& path);
