// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/rom_directories.h"
#include "catalogue/set_rom_table.h"
#include "catalogue/zip_listing.h"

#include "model/engine_api.h"
#include "model/rom_list.h"

// One ROM file of a set under a detailed audit.
struct RomFileInfo {
    std::string Name;    // file name the engine gives
    uint32_t CRC = 0;    // expected CRC-32; 0 means the file is matched by name only
    int32_t Size = 0;    // expected size in bytes, shown only
    bool Found = false;  // an entry with the expected CRC-32 was found
    std::string
        StatusText;  // "OK", "OK in parent", "Not found", "Wrong CRC: 1234ABCD"[" in parent"]
};

// Everything the ROM information window shows after a detailed audit.
struct DetailedAudit {
    int32_t AuditedGame = -1;  // the audited game; -1 when the number was out of range
    std::string set_name;      // engine's set name
    std::string parent_name;   // parent set name for a clone, else "None"
    std::string main_path;     // full path of the set's zip, or "Not found"
    std::string parent_path;   // full path of the parent's zip, "Not found", or empty for no clone
    std::string warning;       // "<name>.zip may be corrupted!!" for an unreadable zip, else empty
    std::vector<RomFileInfo> files;  // in the engine's order
    RomStatus status = RomStatus::Missing;
};

// Batch audit of one set: Missing when neither the set's zip nor, for a clone,
// its parent's zip is in `rom_dirs`; OK when every ROM file's CRC-32 is in the
// set's zip or the parent's (a file with expected CRC 0 also counts when an
// entry of its name is in the set's own zip); Problem otherwise. An unreadable
// zip counts as holding nothing. Reads only zip directories and touches no
// catalogue state, so it may run on any thread that may query the engine.
RomStatus AuditSet(const GameCatalogue& catalogue, EngineApi& engine,
                   const std::vector<std::string>& rom_dirs, int32_t game);

// The listing of a zip found by FindSetZipFile (an
// unreadable zip gives a listing that is not Readable); the listing stays
// valid for as long as the audit that asked for it runs.
using ZipListingSource = std::function<const ZipListing&(const FoundZip&)>;

// AuditSet from the set's ROMs and its zips as found (null when absent; the
// parent's is looked at only for a clone), taking their listings from
// `listings` only when the decision needs them. Touches neither the engine nor
// the catalogue, so it runs on any thread.
RomStatus AuditFoundSet(const SetRoms& roms, const FoundZip* own_zip, const FoundZip* parent_zip,
                        const ZipListingSource& listings);

// AuditFoundSet with the listings at hand: null for a zip that is absent.
RomStatus AuditListedSet(const SetRoms& roms, const ZipListing* own, const ZipListing* parent);

// Detailed audit of one set with a text per ROM file; also sets the game's
// Status and keeps AvailableCount exact. HasList is left to the caller
// (RefreshListFlags for this game). An out-of-range game changes nothing and
// returns AuditedGame -1.
DetailedAudit AuditSetDetailed(GameCatalogue& catalogue, EngineApi& engine,
                               const std::vector<std::string>& rom_dirs, int32_t game);

// Sets a game's Status and moves AvailableCount with it. Every status change
// after the cache has been read goes through here.
void ApplySetStatus(GameCatalogue& catalogue, int32_t game, RomStatus status);

// The number of games whose Status is OK.
int32_t CountAvailable(const GameCatalogue& catalogue);

// First-start scan without a cache: a game is OK when its parent's or its own
// zip exists in any ROM directory (contents unchecked), else Missing; then
// AvailableCount is recounted. HasList is left to the caller.
void QuickAvailabilityScan(GameCatalogue& catalogue, const std::vector<std::string>& rom_dirs);
