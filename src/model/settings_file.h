// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/settings.h"
#include "model/settings_keys.h"

// Applies every line of a settings file to `settings`; fields the text does not
// name keep their values. Lines end in LF or CR LF. Each line goes to the first
// reading rule it matches, tested in their fixed order; keys are matched
// case-sensitively and nothing is trimmed, so " NORMALIZE:=OFF" is not a
// NORMALIZE line while "THEME:=KEEP_SCROLL" is read as a KEEP_SCROLL line.
//
// - Integers are decimal with an optional sign; blanks (space, TAB) around the
//   number are allowed. Anything else ("12abc", "", a number outside 32 bits)
//   leaves the field as it was.
// - A flag is OFF when its line contains "OFF" (upper case) anywhere, else ON.
// - A line that matches a rule but holds no ":=" has no value: the field keeps
//   its value. Flags still follow their whole-line test.
// - `is_directory` decides whether a WAV_PATH value names an existing folder;
//   only then is it taken.
MainWindowPlacement ApplySettingsText(std::string_view text, Settings& settings,
                                      const std::function<bool(const std::string&)>& is_directory);

// The whole settings file: 56 lines, each ending in CR LF. A CR or LF inside a
// text value is written as a blank so that no value can add a line of its own.
std::string FormatSettings(const Settings& settings, const SettingsWindowValues& windows);

// "ON" or "OFF".
std::string OnOffText(bool flag);

// Reads `app_dir` + "wicket.ini" into `settings` when that file can be read;
// otherwise every field keeps its value. `app_dir` ends in "/". A relative
// WAV_PATH is looked for relative to `app_dir`.
MainWindowPlacement ReadSettings(const std::string& app_dir, Settings& settings);

// The same with the file in `folder` and a relative WAV_PATH looked for
// relative to `program_folder`, for a settings file kept apart from the program.
MainWindowPlacement ReadSettings(const std::string& folder, const std::string& program_folder,
                                 Settings& settings);

// Replaces `app_dir` + "wicket.ini" whole or not at all. Returns an empty text on
// success, otherwise a message naming the file and the reason.
std::string WriteSettings(const std::string& app_dir, const Settings& settings,
                          const SettingsWindowValues& windows);
