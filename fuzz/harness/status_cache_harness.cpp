// SPDX-License-Identifier: GPL-3.0-or-later
// The ROM status cache "romstatus.ini": every game gets a valid status, the
// count of available games stays exact, and what is read is written and read
// back the same.
#include "catalogue/rom_audit.h"
#include "catalogue/status_cache.h"
#include "fuzz_targets.h"
#include "scratch_dir.h"

namespace {

// Set names the seeds use, one of them twice: only the first takes a status.
GameCatalogue SmallCatalogue() {
    GameCatalogue catalogue;
    const char* const zips[] = {"abc", "def", "abc", "", "x y", "a:b", "ghi"};
    for (const char* zip : zips) {
        GameRecord game;
        game.Zip = zip;
        game.Status = RomStatus::Problem;  // reading starts every game as Missing
        game.Index = catalogue.GameCount();
        catalogue.games.push_back(std::move(game));
    }
    catalogue.AvailableCount = 0;
    return catalogue;
}

bool IsStatus(RomStatus status) {
    return status == RomStatus::Missing || status == RomStatus::OK || status == RomStatus::Problem;
}

}  // namespace

std::string FuzzStatusCache(std::string_view input) {
    const std::string folder = ScratchDir();
    if (!WriteScratchFile(folder + kStatusCacheFileName, input))
        return "cannot write the scratch cache";

    GameCatalogue catalogue = SmallCatalogue();
    const StatusCacheRead read = ReadStatusCache(catalogue, folder);
    if (!read.read || !read.error.empty()) return "a readable cache was not read: " + read.error;
    for (const GameRecord& game : catalogue.games) {
        if (!IsStatus(game.Status)) return "a status outside 0..2";
    }
    if (catalogue.AvailableCount != CountAvailable(catalogue)) return "AvailableCount is off";
    if (catalogue.games[2].Status != RomStatus::Missing)
        return "a second game of the same set name took a status";

    if (const std::string error = WriteStatusCache(catalogue, folder); !error.empty())
        return "cannot write the cache back: " + error;
    GameCatalogue again = SmallCatalogue();
    ReadStatusCache(again, folder);
    for (size_t i = 0; i < catalogue.games.size(); ++i) {
        if (again.games[i].Status != catalogue.games[i].Status)
            return "the cache read back differs for game " + std::to_string(i);
    }
    return {};
}
