// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/settings_keys.h"

#include <algorithm>

namespace {

using S = Settings;
using W = SettingsWindowValues;
using M = MainWindowPlacement;
constexpr KeyMatch kBegins = KeyMatch::BeginsWith;
constexpr KeyMatch kContains = KeyMatch::Contains;
constexpr std::monostate kNoWindow;

// Some match texts are shorter than their keys, and some keys are only looked
// for inside a line: files written by earlier versions still read the same.
constexpr std::array<SettingKey, 42> kKeys{{
    {"ROM_PATH", "[Pathes]", &S::ROM_PATH, "roms", kNoWindow, 1, kBegins, "ROM_PATH"},
    {"WAV_PATH", "[Pathes]", &S::WAV_PATH, "waves", kNoWindow, 6, kBegins, "WAV_PATH",
     ValueCheck::ExistingFolder},
    {"USER_WAV_FILENAME", "[Pathes]", &S::USER_WAV_FILENAME, "OFF", kNoWindow, 2, kBegins,
     "USER_WAV_F"},
    {"WAV_FILENAME_FORMAT", "[Pathes]", &S::WAV_FILENAME_FORMAT,
     "%ORDR %GDSC (%ZIP) [#%TNUM] %SDSC", kNoWindow, 5, kBegins, "WAV_FILENA"},

    {"MAIN_X", "[Main Window]", &M::x, "", &W::main_x, 7, kBegins, "MAIN_X"},
    {"MAIN_Y", "[Main Window]", &M::y, "", &W::main_y, 8, kBegins, "MAIN_Y"},

    // The list's default place is right below the main window's designed
    // place (200, 105), as wide and as high as the main window.
    {"LIST", "[Track List]", &S::LIST, "ON", &W::list_shown, 14, kBegins, "LIST:"},
    {"LIST_X", "[Track List]", &S::LIST_X, "200", &W::list_x, 9, kBegins, "LIST_X",
     ValueCheck::ListPosition},
    {"LIST_Y", "[Track List]", &S::LIST_Y, "255", &W::list_y, 10, kBegins, "LIST_Y",
     ValueCheck::ListPosition},
    {"LIST_W", "[Track List]", &S::LIST_W, "320", &W::list_w, 11, kBegins, "LIST_W"},
    {"LIST_H", "[Track List]", &S::LIST_H, "150", &W::list_h, 12, kBegins, "LIST_H"},

    // A size of 0 means the ROM browser has not been placed yet.
    {"LOAD_X", "[Load Window]", &S::LOAD_X, "0", &W::load_x, 18, kBegins, "LOAD_X"},
    {"LOAD_Y", "[Load Window]", &S::LOAD_Y, "0", &W::load_y, 19, kBegins, "LOAD_Y"},
    {"LOAD_W", "[Load Window]", &S::LOAD_W, "0", &W::load_w, 20, kBegins, "LOAD_W"},
    {"LOAD_H", "[Load Window]", &S::LOAD_H, "0", &W::load_h, 21, kBegins, "LOAD_H"},
    {"QUERY1", "[Load Window]", &S::QUERY1, "--", kNoWindow, 22, kBegins, "QUERY1:="},
    {"QUERY2", "[Load Window]", &S::QUERY2, "--", kNoWindow, 23, kBegins, "QUERY2:="},
    {"SELECT", "[Load Window]", &S::SELECT, "", &W::select, 24, kBegins, "SELECT:="},
    {"ROM_CONDITION", "[Load Window]", &S::ROM_CONDITION, "0", kNoWindow, 41, kContains,
     "ROM_CONDITION:="},
    {"RB_COLUMN_WIDTHS", "[Load Window]", &S::RB_COLUMN_WIDTHS, "", &W::column_widths, 16, kBegins,
     "RB_COLUMN_WIDTHS"},
    {"RB_COLUMN_ORDER", "[Load Window]", &S::RB_COLUMN_ORDER, "", &W::column_order, 17, kBegins,
     "RB_COLUMN_ORDER"},
    {"SORT_HISTORY", "[Load Window]", &S::SORT_HISTORY, "1,2,3,4,5,6", kNoWindow, 13, kBegins,
     "SORT_HISTORY"},

    {"NORMALIZE", "[Options]", &S::NORMALIZE, "ON", kNoWindow, 25, kBegins, "NORMALIZE"},
    {"RESET_NORMALIZE", "[Options]", &S::RESET_NORMALIZE, "OFF", kNoWindow, 26, kBegins,
     "RESET_NOR"},
    {"USE_FIXEDVOLUME", "[Options]", &S::USE_FIXEDVOLUME, "ON", kNoWindow, 29, kBegins,
     "USE_FIXEDVOL"},
    {"SAMPLE_RATE", "[Options]", &S::SAMPLE_RATE, "44100", kNoWindow, 3, kBegins, "SAMPLE_RAT",
     ValueCheck::KnownSampleRate},
    {"STEREO_MIX", "[Options]", &S::STEREO_MIX, "0", kNoWindow, 4, kBegins, "STEREO_MIX",
     ValueCheck::StereoMixPercent},
    {"ALWAYS_LIST_MODE", "[Options]", &S::ALWAYS_LIST_MODE, "ON", kNoWindow, 27, kBegins,
     "ALWAYS_LIST"},
    {"AUTO_MOVE_ON", "[Options]", &S::AUTO_MOVE_ON, "ON", kNoWindow, 28, kBegins, "AUTO_MOVE_ON"},
    {"PEAKS", "[Options]", &S::PEAKS, "ON", kNoWindow, 15, kBegins, "PEAKS"},
    {"HEXADECIMAL", "[Options]", &S::HEXADECIMAL, "OFF", kNoWindow, 30, kContains, "HEXADECIMAL"},
    {"FORCE_UPDATE", "[Options]", &S::FORCE_UPDATE, "OFF", kNoWindow, 31, kBegins, "FORCE_UPDATE"},
    {"MINIMIZE_TO_SYSTRAY", "[Options]", &S::MINIMIZE_TO_SYSTRAY, "ON", kNoWindow, 33, kContains,
     "MINIMIZE_TO_SYSTRAY"},
    {"USE_DEFAULT_TIME", "[Options]", &S::USE_DEFAULT_TIME, "OFF", kNoWindow, 37, kContains,
     "USE_DEFAULT_TIME"},
    {"DEFAULT_PLAYTIME", "[Options]", &S::DEFAULT_PLAYTIME, "90000", kNoWindow, 38, kContains,
     "DEFAULT_PLAYTIME:="},
    {"FADEOUT", "[Options]", &S::FADEOUT, "ON", kNoWindow, 40, kContains, "FADEOUT"},
    {"FADEOUT_LENGTH", "[Options]", &S::FADEOUT_LENGTH, "10000", kNoWindow, 39, kContains,
     "FADEOUT_LENGTH:=", ValueCheck::FadeoutLength},

    // The empty theme is the built-in look; the language is replaced at
    // start-up by the system's before the file is read.
    {"THEME", "[Misc]", &S::THEME, "", kNoWindow, 36, kContains, "THEME:="},
    {"KEEP_SCROLL", "[Misc]", &S::KEEP_SCROLL, "ON", kNoWindow, 32, kContains, "KEEP_SCROLL"},
    {"ATTACH_WINDOW", "[Misc]", &S::ATTACH_WINDOW, "ON", kNoWindow, 34, kContains, "ATTACH_WINDOW"},
    {"LANGUAGE", "[Misc]", &S::LANGUAGE, "EN", kNoWindow, 35, kContains, "LANGUAGE"},
    {"OPTION_TAB", "[Misc]", &S::OPTION_TAB, "0", kNoWindow, 42, kContains, "OPTION_TAB:="},
}};

// Each rank from 1 to the number of keys exactly once, or the reader would
// skip a key or try two in an unplanned order.
constexpr bool RanksAreAnOrder() {
    std::array<bool, kKeys.size() + 1> seen{};
    for (const SettingKey& key : kKeys) {
        if (key.read_rank < 1 || key.read_rank > static_cast<int>(kKeys.size())) return false;
        if (seen[static_cast<size_t>(key.read_rank)]) return false;
        seen[static_cast<size_t>(key.read_rank)] = true;
    }
    return true;
}
static_assert(RanksAreAnOrder());

}  // namespace

std::span<const SettingKey> SettingKeys() { return kKeys; }
