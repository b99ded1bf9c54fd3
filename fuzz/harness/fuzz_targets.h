// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

// The readers of outside input, each behind one function that takes the raw
// bytes of a file, runs the reader and what our code does with its result,
// and checks what must hold for any input. The same functions serve the
// libFuzzer programs and the replay of the stored inputs in the unit tests.
struct FuzzTarget {
    std::string_view name;  // folder name under fuzz/corpus and fuzz/crashes
    // An empty text when every check held, otherwise what went wrong.
    std::string (*run)(std::string_view input);
};

std::span<const FuzzTarget> FuzzTargets();

// The target of that name, or nullptr.
const FuzzTarget* FindFuzzTarget(std::string_view name);

std::string FuzzSettingsFile(std::string_view input);
std::string FuzzTrackList(std::string_view input);
std::string FuzzTitleTable(std::string_view input);
std::string FuzzThemeValues(std::string_view input);
std::string FuzzStatusCache(std::string_view input);
std::string FuzzZipAudit(std::string_view input);
// The plain-zip fast path, checked against libzip's listing of the same bytes.
std::string FuzzZipFastPath(std::string_view input);
std::string FuzzThemeBitmap(std::string_view input);
// A Logiqx DAT of music packs, as the engine reads them from dats/.
std::string FuzzDatFile(std::string_view input);
