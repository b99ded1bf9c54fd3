// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The answer to the engine's request for a ROM file.
struct RomFileAnswer {
    int32_t found = 0;          // 1 found, 0 not found: the callback's result
    std::string last_rom_name;  // the buffer's text afterwards (LastRomName)
};

// Looks for the file named in `name_buffer` (zero-terminated, `capacity`
// bytes) in the directories of `rom_path`, in order, after making `app_dir`
// the process's current directory, where it stays, so relative directories
// (the default "roms") are taken from the program's folder. The first
// directory holding a regular file of that name wins: its directory + "/" +
// name replaces the buffer's text. Otherwise the buffer is left unchanged.
//
// A name that is not a plain file name (empty, ".", "..", or holding '/' or
// '\') is never found, an empty directory entry is skipped, and a path that
// does not fit the buffer with its terminator counts as not there. Nothing is
// read or written past `capacity` bytes.
RomFileAnswer FindRomFile(char* name_buffer, int32_t capacity,
                          const std::vector<std::string>& rom_path, const std::string& app_dir);
