// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

struct ThemeFile {
    std::string name;  // file name inside the theme folder
    std::string bytes;
};

struct DemoTheme {
    std::string folder;  // folder name under theme/, shown as the menu entry
    std::vector<ThemeFile> files;
};

// The themes of the demo library, their files fully drawn:
// "Amber" (plain colours, glyphs copied), "Neon Grid" (a back.bmp with the
// boxes drawn into it, digits added onto it) and "Frost" (a light theme whose
// digits are subtracted from the background, narrower digit cells).
std::vector<DemoTheme> DemoThemes();
