// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// What the tests need to use arcsnd-dat as a person does: folders of packs
// made on the spot, the tool run on them, and its files read back.
struct ZipMember {
    std::string name;  // bytes as stored; `legacy_name` stores them without the UTF-8 flag
    std::vector<uint8_t> bytes;
    bool legacy_name = false;
};

void WriteZip(const std::filesystem::path& path, const std::vector<ZipMember>& members);

std::vector<uint8_t> TextBytes(std::string_view text);
uint32_t CrcOf(const std::vector<uint8_t>& bytes);
std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, std::string_view text);

struct ToolRun {
    int exit_code = -1;
    std::string out;  // the summary
    std::string err;  // progress and usage
};

// Runs the built arcsnd-dat with these arguments (no shell in between).
ToolRun RunDatTool(const std::vector<std::string>& arguments);

// A fresh folder under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
