// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rom_file_finder.h"

#include <cstring>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

RomFileAnswer FindRomFile(char* name_buffer, int32_t capacity,
                          const std::vector<std::string>& rom_path, const std::string& app_dir) {
    RomFileAnswer answer;
    // When the change fails the current directory stays as it was and the
    // search of relative directories simply finds fewer files.
    if (!app_dir.empty() && ::chdir(app_dir.c_str()) != 0) {
    }
    if (name_buffer == nullptr || capacity <= 0) return answer;

    const size_t size = static_cast<size_t>(capacity);
    const size_t name_length = ::strnlen(name_buffer, size);
    const std::string name(name_buffer, name_length);
    answer.last_rom_name = name;
    // Without a terminator inside the buffer the name is not one the engine meant.
    if (name_length == size || !IsPlainFileName(name)) return answer;

    for (const std::string& directory : rom_path) {
        if (directory.empty() || directory.find('\0') != std::string::npos) continue;
        std::string path = directory + "/" + name;
        if (path.size() + 1 > size || !IsRegularFile(path)) continue;
        std::memcpy(name_buffer, path.c_str(), path.size() + 1);
        answer.found = 1;
        answer.last_rom_name = std::move(path);
        return answer;
    }
    return answer;
}
