// SPDX-License-Identifier: GPL-3.0-or-later
#include "dat_tool.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// The app folder by default is where the tool itself is installed.
std::string OwnFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : executable.parent_path().string();
}

// $XDG_..._HOME/wicket, or its fallback under the home folder.
std::string DesktopFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && std::filesystem::path(value).is_absolute()) return std::string(value) + "/wicket";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/" + fallback + "/wicket";
}

// The player's rule: its folder is portable when writable and holding
// wicket.ini or the "portable" marker; otherwise it keeps the user's DATs and
// lists in the data folder and its settings in the config folder.
bool IsPortable(const std::string& folder) {
    std::error_code error;
    return ::access(folder.c_str(), W_OK | X_OK) == 0 &&
           (std::filesystem::exists(folder + "/wicket.ini", error) ||
            std::filesystem::exists(folder + "/portable", error));
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::string own_folder = OwnFolder();
    const bool portable = IsPortable(own_folder);
    std::optional<DatToolOptions> options = ParseDatToolArguments(
        std::vector<std::string>(argv + 1, argv + argc),
        portable ? own_folder : DesktopFolder("XDG_DATA_HOME", ".local/share"), &error);
    if (!options) {
        std::cerr << error;
        return 2;
    }
    const bool app_given = std::find(argv + 1, argv + argc, std::string("--app")) != argv + argc;
    if (!portable && !app_given)
        options->settings_dir = DesktopFolder("XDG_CONFIG_HOME", ".config");
    return RunDatTool(*options, std::cout, std::cerr);
}
