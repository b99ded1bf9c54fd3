// SPDX-License-Identifier: GPL-3.0-or-later
#include "existing_dats.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

void AddSetNames(const pugi::xml_node& datafile, const std::string& dat_name,
                 std::unordered_map<std::string, std::string>& sets) {
    for (const pugi::xml_node& game : datafile.children()) {
        const std::string_view tag = game.name();
        if (tag != "game" && tag != "machine") continue;
        const std::string name = game.attribute("name").as_string();
        if (!name.empty()) sets.emplace(name, dat_name);
    }
}

}  // namespace

std::unordered_map<std::string, std::string> SetsListedElsewhere(
    const std::string& dats_folder, const std::vector<std::string>& rewritten,
    std::vector<SkipNote>& notes) {
    std::unordered_map<std::string, std::string> sets;
    std::error_code error;
    std::vector<std::filesystem::path> dats;
    for (const auto& entry : std::filesystem::directory_iterator(dats_folder, error)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".dat" || !entry.is_regular_file(error)) continue;
        if (std::find(rewritten.begin(), rewritten.end(), path.filename().string()) !=
            rewritten.end()) {
            continue;
        }
        dats.push_back(path);
    }
    // Name order, so that a set in two DATs is always credited to the same one.
    std::sort(dats.begin(), dats.end());
    for (const std::filesystem::path& path : dats) {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_file(path.c_str());
        if (!parsed) {
            notes.push_back(
                {path.string(), std::string("not read, its sets may be listed again (") +
                                    parsed.description() + ")"});
            continue;
        }
        AddSetNames(document.child("datafile"), path.filename().string(), sets);
    }
    return sets;
}
