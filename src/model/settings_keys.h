// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/settings.h"

// The main window's left and top as the file gives them (the last line wins).
// They have no field: start-up applies them to the window at once.
struct MainWindowPlacement {
    std::optional<int32_t> x;
    std::optional<int32_t> y;
};

// What the windows contribute when the file is written: their current bounds,
// whether the track list is shown, the ROM browser's selected game and its
// column widths and order (already joined with ",").
struct SettingsWindowValues {
    int32_t main_x, main_y;
    bool list_shown;
    int32_t list_x, list_y, list_w, list_h;
    int32_t load_x, load_y, load_w, load_h;
    std::string select;
    std::string column_widths;
    std::string column_order;
};

// How the reader finds a key's line: the line begins with the text, or holds
// it anywhere (comments and other keys' values included).
enum class KeyMatch {
    BeginsWith,
    Contains,
};

// What a value read from the file must pass; a failing value is replaced or
// dropped as each check says.
enum class ValueCheck {
    None,
    KnownSampleRate,   // one of the eight rates, else the key's default
    StereoMixPercent,  // 0..100, else 0
    ListPosition,      // within 4000 pixels either way, else 0 (a damaged value)
    FadeoutLength,     // 2000..30000 ms, else the key's default
    ExistingFolder,    // taken only when a folder of that name exists
};

// Where a key's value lives: a field of Settings, or (the main window's
// place) the placement handed back by the reader.
using SettingField =
    std::variant<bool Settings::*, int32_t Settings::*, std::string Settings::*,
                 std::vector<std::string> Settings::*, std::array<int8_t, 6> Settings::*,
                 Language Settings::*, std::optional<int32_t> MainWindowPlacement::*>;

// The window value written in place of the field, for keys the windows own.
using WindowField =
    std::variant<std::monostate, bool SettingsWindowValues::*, int32_t SettingsWindowValues::*,
                 std::string SettingsWindowValues::*>;

// One key of wicket.ini: everything the reader, the writer and the defaults
// need to know about it.
struct SettingKey {
    std::string_view name;     // as the file spells it, before ":="
    std::string_view section;  // the "[...]" line it is written under
    SettingField field;
    // The value a fresh Settings holds, written as the file would hold it;
    // empty for the main window's place, which the window itself decides.
    std::string_view default_text;
    WindowField written_from;
    // The reader tries the keys by this rank, 1 first; the first that matches
    // a line takes it. The order is the file format's, kept from the first
    // version: "FADEOUT_LENGTH" comes before "FADEOUT", so that a length line
    // never touches the flag.
    int read_rank;
    KeyMatch match;
    std::string_view match_text;
    ValueCheck check = ValueCheck::None;
};

// Every key of wicket.ini, in the order the file lists them.
std::span<const SettingKey> SettingKeys();

// The sample rates the engine can run at, highest first.
inline constexpr std::array<int32_t, 8> kSampleRates{48000, 44100, 32000, 24000,
                                                     22050, 16000, 11025, 8000};
