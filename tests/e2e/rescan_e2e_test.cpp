// SPDX-License-Identifier: GPL-3.0-or-later
// The rescan against the real engine and the demo library: its parallel,
// cached path gives every set the status the audit of that set alone gives.
#include <atomic>
#include <map>

#include "catalogue/rom_audit.h"
#include "catalogue/rom_directories.h"
#include "catalogue/rom_rescan.h"
#include "catalogue/zip_cache.h"
#include "e2e_fixture.h"

namespace {

TEST_F(EndToEnd, RescanOfTheDemoLibraryAgreesWithTheAuditOfEachSet) {
    EngineApi& engine = *program_->engine;
    const std::vector<std::string> dirs =
        ResolveRomDirectories(program_->settings.ROM_PATH, State().AppDir);
    GameCatalogue catalogue = program_->catalogue;
    std::vector<RomStatus> expected;
    std::map<RomStatus, int> kinds;
    for (int32_t game = 0; game < catalogue.GameCount(); ++game) {
        expected.push_back(AuditSet(catalogue, engine, dirs, game));
        ++kinds[expected.back()];
    }
    ASSERT_GT(kinds[RomStatus::OK], 0);
    ASSERT_GT(kinds[RomStatus::Problem], 0) << "the demo library has sets with a problem";

    ZipListingCache zips;
    const std::atomic<bool> stop{false};
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full rescan" : "rescan with every zip from the cache");
        for (GameRecord& set : catalogue.games) set.Status = RomStatus::Missing;
        catalogue.AvailableCount = 0;
        RescanAllSets(catalogue, engine, dirs, stop, {}, {.full = full}, &zips);
        std::vector<RomStatus> statuses;
        for (const GameRecord& set : catalogue.games) statuses.push_back(set.Status);
        EXPECT_EQ(expected, statuses);
        EXPECT_EQ(kinds[RomStatus::OK], catalogue.AvailableCount);
    }
}

}  // namespace
