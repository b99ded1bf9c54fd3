// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/status_cache.h"

#include <QFile>

#include <charconv>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/rom_audit.h"
#include "catalogue/rom_directories.h"
#include "platform/atomic_file.h"

namespace {

constexpr std::string_view kHeader =
    "// Rom Status for Wicket\r\n"
    "// 0=missing, 1=OK, 2=has a problem\r\n"
    "\r\n";

std::string_view TrimControls(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    return text;
}

// A stored status: 0, 1 or 2 in decimal, blanks around allowed; anything else
// is read as missing.
RomStatus ParseStatus(std::string_view text) {
    text = TrimControls(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return RomStatus::Missing;
    switch (value) {
        case 1:
            return RomStatus::OK;
        case 2:
            return RomStatus::Problem;
        default:
            return RomStatus::Missing;
    }
}

QString CachePath(const std::string& app_dir) {
    return QFile::decodeName(QByteArray::fromStdString(JoinPath(app_dir, kStatusCacheFileName)));
}

}  // namespace

StatusCacheRead ReadStatusCache(GameCatalogue& catalogue, const std::string& app_dir) {
    StatusCacheRead result;
    QFile file(CachePath(app_dir));
    if (!file.exists()) return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString().toStdString();
        return result;
    }

    // First game of each name, so that a duplicate set name behaves as a
    // search in catalogue order would.
    std::unordered_map<std::string_view, size_t> first_by_name;
    first_by_name.reserve(catalogue.games.size());
    for (size_t i = 0; i < catalogue.games.size(); ++i) {
        first_by_name.emplace(catalogue.games[i].Zip, i);
    }
    for (GameRecord& set : catalogue.games) set.Status = RomStatus::Missing;

    // Read whole: a line at a time costs an allocation per game. After a
    // read error, what was read so far stands.
    const QByteArray whole = file.readAll();
    if (file.error() != QFileDevice::NoError) result.error = file.errorString().toStdString();
    std::string_view rest(whole.constData(), static_cast<size_t>(whole.size()));
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, 2) == "//" || TrimControls(line).empty()) continue;
        const size_t separator = line.find(":=");
        if (separator == std::string_view::npos) continue;
        const auto game = first_by_name.find(line.substr(0, separator));
        if (game == first_by_name.end()) continue;
        catalogue.games[game->second].Status = ParseStatus(line.substr(separator + 2));
    }
    catalogue.AvailableCount = CountAvailable(catalogue);
    result.read = true;
    return result;
}

std::string WriteStatusCache(const GameCatalogue& catalogue, const std::string& app_dir) {
    std::string text(kHeader);
    text.reserve(kHeader.size() + catalogue.games.size() * 16);
    // A later game of a set name already written is left out: reading gives
    // every line of that name to the first game, so its line would replace
    // the first game's status.
    std::unordered_set<std::string_view> written;
    written.reserve(catalogue.games.size());
    for (const GameRecord& set : catalogue.games) {
        if (set.Zip.find_first_of("\r\n") != std::string::npos) continue;
        if (!written.insert(set.Zip).second) continue;
        text += set.Zip;
        text += ":=";
        text += std::to_string(static_cast<int>(set.Status));
        text += "\r\n";
    }

    return WriteFileAtomically(JoinPath(app_dir, kStatusCacheFileName), text);
}
