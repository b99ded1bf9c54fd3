// SPDX-License-Identifier: GPL-3.0-or-later
#include "rom_folder_setting.h"

#include <optional>
#include <vector>

namespace {

constexpr std::string_view kKey = "ROM_PATH";
constexpr std::string_view kValueMark = ":=";
constexpr std::string_view kSection = "[Pathes]";
constexpr std::string_view kDefaultFolder = "roms";

struct LineSpan {
    size_t start = 0;
    size_t content_length = 0;  // without the line end
};

std::vector<LineSpan> SplitLines(std::string_view text) {
    std::vector<LineSpan> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        size_t length = stop - start;
        if (length > 0 && text[start + length - 1] == '\r') --length;
        lines.push_back({start, length});
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

// The folder as the player compares list items: one trailing separator dropped.
std::string_view WithoutTrailingSeparator(std::string_view folder) {
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.remove_suffix(1);
    }
    return folder;
}

bool ListHolds(std::string_view value, std::string_view folder) {
    const std::string_view wanted = WithoutTrailingSeparator(folder);
    while (!value.empty()) {
        const size_t end = value.find(';');
        if (WithoutTrailingSeparator(value.substr(0, end)) == wanted) return true;
        if (end == std::string_view::npos) break;
        value.remove_prefix(end + 1);
    }
    return false;
}

std::string LineEndOf(std::string_view text) {
    const size_t end = text.find('\n');
    if (end != std::string_view::npos && (end == 0 || text[end - 1] != '\r')) return "\n";
    return "\r\n";
}

}  // namespace

RomFolderEdit AddRomFolder(std::string_view ini_text, std::string_view folder) {
    RomFolderEdit edit;
    edit.text = std::string(ini_text);
    if (folder.empty() ||
        folder.find_first_of(std::string_view(";\r\n\0", 4)) != std::string_view::npos) {
        edit.error = "a ROM folder cannot contain \";\" or a line break: " + std::string(folder);
        return edit;
    }

    const std::vector<LineSpan> lines = SplitLines(ini_text);
    std::optional<LineSpan> rom_path_line;
    std::optional<LineSpan> section_line;
    for (const LineSpan& line : lines) {
        const std::string_view content = ini_text.substr(line.start, line.content_length);
        if (content.starts_with(kKey) && content.find(kValueMark) != std::string_view::npos) {
            rom_path_line = line;
        }
        if (!section_line && content == kSection) section_line = line;
    }

    if (rom_path_line) {
        const std::string_view content =
            ini_text.substr(rom_path_line->start, rom_path_line->content_length);
        const size_t value_start = content.find(kValueMark) + kValueMark.size();
        const std::string_view value = content.substr(value_start);
        if (ListHolds(value, folder)) return edit;
        std::string addition;
        if (!value.empty() && value.back() != ';') addition += ';';
        addition += folder;
        edit.text.insert(rom_path_line->start + content.size(), addition);
        edit.changed = true;
        return edit;
    }

    const std::string line_end = LineEndOf(ini_text);
    const std::string new_line = std::string(kKey) + std::string(kValueMark) +
                                 std::string(kDefaultFolder) + ";" + std::string(folder) + line_end;
    if (section_line) {
        size_t after = section_line->start + section_line->content_length;
        while (after < ini_text.size() && ini_text[after] != '\n') ++after;
        if (after < ini_text.size()) {
            edit.text.insert(after + 1, new_line);
        } else {
            edit.text += line_end + new_line;
        }
    } else {
        if (!edit.text.empty() && edit.text.back() != '\n') edit.text += line_end;
        edit.text += std::string(kSection) + line_end + new_line;
    }
    edit.changed = true;
    return edit;
}
