// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/settings.h"
#include "model/track_list_file.h"

class EngineApi;
struct GameCatalogue;
struct PlayerState;

// Everything a WAV file name is made of, taken in one consistent view while the
// engine waits for the name.
struct WavNameInput {
    std::string wav_path;              // the folder the files go into
    bool use_pattern = false;          // USER_WAV_FILENAME
    bool list_loaded = false;          // ListLoaded
    std::string pattern;               // WAV_FILENAME_FORMAT
    std::string zip;                   // %ZIP: Zip of the loaded game
    std::string desc;                  // %GDSC: Desc of the loaded game
    int32_t current_song = -1;         // %TNUM and the default form's number
    std::string song_title;            // %SDSC
    int32_t song_order = -1;           // %ORDR: 1 for the first song entry, -1 writes "---"
    std::string set_name;              // the engine's set name, for the default form
    Language language = Language::EN;  // code page of texts that are not UTF-8
};

// Longest pattern text, in bytes, before the folder and ".wav" are added.
inline constexpr size_t kWavPatternTextMax = 250;

// The position of the entry at `list_position` among the song entries of
// `list` (comment lines do not count): 1 for the first song entry. -1 when
// `list_position` is -1 or the list is empty; a position past the end counts
// up to the last entry.
int32_t SongOrder(const TrackList& list, int32_t list_position);

// Characters of a text, for the two functions below: the whole text is read
// as UTF-8 when it is valid UTF-8, otherwise in the code page of `language`
// (EN one byte per character; JP CP932 and CN GBK pair a lead byte with a
// valid trail byte). A byte that cannot start a character of the encoding is
// a character of its own.

// `text` with each of \ / : ; < > * " | ? (and NUL, which would end the name
// early) replaced by "_" where it stands as a character of its own; a CP932 or
// GBK trail byte that happens to equal "\" or "|" is part of its character and
// stays. "/" is never a trail byte, so no result holds a path separator.
std::string ReplaceUnsafeCharacters(std::string_view text, Language language);

// The longest prefix of `text` of at most `max_bytes` bytes that ends on a
// character boundary.
std::string_view CutAtCharacter(std::string_view text, size_t max_bytes, Language language);

// The name of the next WAV file, or nothing when no name fits `capacity` bytes
// with its terminator (the engine's buffer).
//
// With the pattern on and a list loaded: the five placeholders are replaced in
// the order %ZIP, %GDSC, %TNUM, %SDSC, %ORDR, each in the text the previous
// replacements left; the unsafe characters become "_"; the text is cut to 250
// bytes and further, if the name would not fit otherwise, never inside a
// character; the name is wav_path + "/" + text + ".wav". Otherwise the default
// form wav_path + "/" + set name + "-" + song ("%.3d") + ".wav", the set name
// cleaned like the pattern text.
std::optional<std::string> BuildWavFileName(const WavNameInput& input, int32_t capacity);

// The folder WAV files go into: WAV_PATH itself when absolute, otherwise
// WAV_PATH inside `app_dir` (which ends in "/").
std::string WavFolder(const std::string& app_dir, const std::string& wav_path);

// Collects the input for a name request: the loaded game from the engine
// (number query 4, set name by text query 0), its catalogue record, the
// settings, the player state and the track list. Calls into the engine, so the
// caller must be inside the engine's callback or on a thread that may call it.
WavNameInput GatherWavNameInput(EngineApi& engine, const Settings& settings,
                                const PlayerState& state, const GameCatalogue& catalogue,
                                const TrackList& track_list);

// Answers a name request: writes the name, zero-terminated, into `buffer` of
// `capacity` bytes and returns true; when no name fits, writes an empty text
// (capacity permitting) and returns false. Nothing is written past `capacity`.
bool CopyWavFileName(char* buffer, int32_t capacity, const WavNameInput& input);
