// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/language.h"

// One field per key of wicket.ini, named after the key; settings_keys.cpp
// declares each key once, with its default. Texts are bytes as the file holds
// them. Written on the UI thread only; the engine event handler reads the
// WAV fields under the snapshot lock of the event handler.
struct Settings {
    // Every field at its key's default.
    Settings();

    // [Pathes]
    std::vector<std::string> ROM_PATH;
    std::string WAV_PATH;
    bool USER_WAV_FILENAME = false;
    std::string WAV_FILENAME_FORMAT;
    // [Main Window]: MAIN_X / MAIN_Y have no field; they live in the window.
    // [Track List]
    bool LIST = false;
    int32_t LIST_X = 0;
    int32_t LIST_Y = 0;
    int32_t LIST_W = 0;
    int32_t LIST_H = 0;
    // [Load Window]
    int32_t LOAD_X = 0;
    int32_t LOAD_Y = 0;
    int32_t LOAD_W = 0;
    int32_t LOAD_H = 0;
    std::string QUERY1;
    std::string QUERY2;
    std::string SELECT;
    int32_t ROM_CONDITION = 0;
    std::string RB_COLUMN_WIDTHS;
    std::string RB_COLUMN_ORDER;
    std::array<int8_t, 6> SORT_HISTORY{};
    // [Options]
    bool NORMALIZE = false;
    bool RESET_NORMALIZE = false;
    bool USE_FIXEDVOLUME = false;
    int32_t SAMPLE_RATE = 0;
    int32_t STEREO_MIX = 0;
    bool ALWAYS_LIST_MODE = false;
    bool AUTO_MOVE_ON = false;
    bool PEAKS = false;
    bool HEXADECIMAL = false;
    bool FORCE_UPDATE = false;
    bool MINIMIZE_TO_SYSTRAY = false;
    bool USE_DEFAULT_TIME = false;
    int32_t DEFAULT_PLAYTIME = 0;
    bool FADEOUT = false;
    int32_t FADEOUT_LENGTH = 0;
    // [Misc]
    std::string THEME;
    bool KEEP_SCROLL = false;
    bool ATTACH_WINDOW = false;
    Language LANGUAGE = Language::EN;
    int32_t OPTION_TAB = 0;
};
