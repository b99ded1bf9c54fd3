// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/wav_folder.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

std::string PrepareWavFolder(const std::string& folder) {
    const std::string named = "The WAV output folder \"" + folder + "\"";
    if (folder.empty()) return named + " is not set.";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder)) {
        const std::string reason = error ? error.message() : "a file of that name is in the way";
        return named + " cannot be created: " + reason + ".";
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return named + " cannot be written to: " +
               std::error_code(errno, std::generic_category()).message() + ".";
    return {};
}
