// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_output.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

// The temporary sits beside the target, so the rename below stays within one folder and an
// interrupted write leaves any earlier file at `path` untouched.
std::string WriteFileWhole(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return "Cannot create folder " + path.parent_path().string() + ": " + ec.message();

    fs::path temp_path = path;
    temp_path += ".part";
    {
        std::ofstream out(temp_path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the stream check makes a failed flush count as a failed write.
        out.close();
        if (!out) {
            fs::remove(temp_path, ec);
            return "Cannot write " + path.string();
        }
    }
    fs::rename(temp_path, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp_path, ignored);
        return "Cannot replace " + path.string() + ": " + ec.message();
    }
    return {};
}

// Every line, the last included, ends in CR LF; an empty list gives an empty string.
std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}
