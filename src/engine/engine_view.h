// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings.h"
#include "model/track_list_file.h"

class EngineApi;
struct GameCatalogue;
struct PlayerState;

// What the answers to the engine's file-name requests (ROM files, WAV names)
// read, copied at one moment on the UI thread so that a request raised on
// another thread sees one consistent state.
struct EngineView {
    // Settings
    std::vector<std::string> ROM_PATH;
    std::string WAV_PATH;
    bool USER_WAV_FILENAME = false;
    std::string WAV_FILENAME_FORMAT;
    Language LANGUAGE = Language::EN;
    // Player state
    std::string AppDir;
    int32_t GameIndex = -1;
    int32_t CurrentSong = -1;
    bool ListLoaded = false;
    int32_t ListPosition = -1;
    std::string SongTitle;
    TrackList track_list;
    // The catalogue index and record of the loaded game; empty when there is none.
    int32_t loaded_game = -1;
    std::string game_zip;
    std::string game_desc;
};

// `loaded_game` is the catalogue index of the game in the engine, which is
// not GameIndex while the ROM browser is open.
EngineView MakeEngineView(const PlayerState& state, const Settings& settings,
                          const TrackList& track_list, const GameCatalogue& catalogue,
                          int32_t loaded_game);

// Writes `name` and its terminator into the engine's buffer of `capacity`
// bytes. A name that does not fit is not cut: the buffer then gets an empty
// name and the result is false. Nothing is written past `capacity`, and
// nothing at all for a null buffer or a capacity below 1.
bool CopyNameToBuffer(std::string_view name, char* buffer, int32_t capacity);

// The capacity to assume for an engine name buffer given as `count` bytes. An
// engine that gives none (0 or less) still has a buffer: answers then stay
// within kUnstatedNameCapacity bytes rather than being refused.
inline constexpr int32_t kUnstatedNameCapacity = 4096;
int32_t NameBufferCapacity(int32_t count);

// The text in a zero-terminated buffer of `capacity` bytes (all of it when no
// terminator lies within the capacity).
std::string BufferText(const char* buffer, int32_t capacity);

// The WAV file name for the song starting now, for an engine buffer of
// `capacity` bytes; empty when no name fits.
std::string WavNameForView(const EngineView& view, EngineApi& engine, int32_t capacity);
