// SPDX-License-Identifier: GPL-3.0-or-later
#include "titles_table.h"

#include <unordered_map>

namespace {

// The set name of a line as the player reads it: the line up to its first TAB,
// after the blanks and control characters before it; none for a comment.
std::string_view SetNameOf(std::string_view line) {
    if (line.starts_with("//")) return {};
    size_t start = 0;
    while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) ++start;
    const size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) return {};
    return line.substr(start, tab - start);
}

std::string LineText(const TitleLine& line) {
    std::string title = line.title;
    for (char& c : title) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return line.set_name + "\t" + title;
}

}  // namespace

std::string MergeTitleLines(std::string_view existing, const std::vector<TitleLine>& titles,
                            bool replace) {
    const size_t first_break = existing.find('\n');
    const bool crlf = first_break == std::string_view::npos ||
                      (first_break > 0 && existing[first_break - 1] == '\r');
    const std::string line_end = crlf ? "\r\n" : "\n";

    std::unordered_map<std::string, const TitleLine*> pending;
    for (const TitleLine& title : titles) pending[title.set_name] = &title;

    std::string out;
    out.reserve(existing.size() + titles.size() * 48);
    while (!existing.empty()) {
        const size_t end = existing.find('\n');
        const size_t length = end == std::string_view::npos ? existing.size() : end + 1;
        std::string_view line = existing.substr(0, length);
        existing.remove_prefix(length);
        std::string_view content = line;
        while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
            content.remove_suffix(1);
        }
        const auto found = pending.find(std::string(SetNameOf(content)));
        if (found == pending.end()) {
            out += line;
            continue;
        }
        out += replace ? LineText(*found->second) : std::string(content);
        out += line.substr(content.size());
        pending.erase(found);
    }
    if (!out.empty() && out.back() != '\n') out += line_end;
    for (const TitleLine& title : titles) {
        if (!pending.contains(title.set_name)) continue;
        out += LineText(title) + line_end;
        pending.erase(title.set_name);
    }
    return out;
}
