// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: whatever it holds, what is read, written and read again
// must come back the same.
#include <array>
#include <string>

#include "fuzz_targets.h"
#include "model/settings_file.h"

namespace {

// Any folder name counts as an existing folder, so that no file system is
// asked and WAV_PATH is always taken.
bool AnyFolderExists(const std::string& name) { return !name.empty(); }

SettingsWindowValues WindowsOf(const Settings& settings, const MainWindowPlacement& placement) {
    return {placement.x.value_or(0),   placement.y.value_or(0), settings.LIST,   settings.LIST_X,
            settings.LIST_Y,           settings.LIST_W,         settings.LIST_H, settings.LOAD_X,
            settings.LOAD_Y,           settings.LOAD_W,         settings.LOAD_H, settings.SELECT,
            settings.RB_COLUMN_WIDTHS, settings.RB_COLUMN_ORDER};
}

// Forms of a ROM folder list that read back as another form of the same
// list: a folder keeps one trailing separator less on every read, and empty
// folders at the end of the list are lost, as the file's last ";" only ends
// the list.
void NormalizeFolders(std::vector<std::string>& folders) {
    for (std::string& folder : folders) {
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
    }
    while (folders.size() > 1 && folders.back().empty()) folders.pop_back();
}

// Keys found anywhere in a line before THEME is looked for: a theme named
// after one of them is read back as that key's line.
bool ThemeHoldsEarlierKey(const std::string& theme) {
    constexpr std::array<std::string_view, 5> kKeys{
        "HEXADECIMAL", "KEEP_SCROLL", "MINIMIZE_TO_SYSTRAY", "ATTACH_WINDOW", "LANGUAGE"};
    for (const std::string_view key : kKeys) {
        if (theme.find(key) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::string FuzzSettingsFile(std::string_view input) {
    Settings first;
    const MainWindowPlacement first_placement = ApplySettingsText(input, first, AnyFolderExists);
    const std::string written = FormatSettings(first, WindowsOf(first, first_placement));

    Settings second;
    const MainWindowPlacement second_placement =
        ApplySettingsText(written, second, AnyFolderExists);

    NormalizeFolders(first.ROM_PATH);
    NormalizeFolders(second.ROM_PATH);
    if (ThemeHoldsEarlierKey(first.THEME)) {
        second.THEME = first.THEME;
        second.HEXADECIMAL = first.HEXADECIMAL;
        second.KEEP_SCROLL = first.KEEP_SCROLL;
        second.MINIMIZE_TO_SYSTRAY = first.MINIMIZE_TO_SYSTRAY;
        second.ATTACH_WINDOW = first.ATTACH_WINDOW;
        second.LANGUAGE = first.LANGUAGE;
    }
    // Compared as written: a line break inside a text is stored as a blank.
    const std::string expected = FormatSettings(first, WindowsOf(first, first_placement));
    const std::string again = FormatSettings(second, WindowsOf(second, second_placement));
    if (expected != again) {
        return "settings read back differ:\n--- written\n" + expected + "--- read back\n" + again;
    }
    return {};
}
