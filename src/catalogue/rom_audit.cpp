// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_audit.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "catalogue/rom_directories.h"
#include "platform/zip_directory.h"

namespace {

constexpr std::string_view kNotFound = "Not found";

std::optional<ZipListing> ReadZipIndex(const std::string& path) {
    ZipListing listing(ReadZipDirectory(path));
    if (!listing.Readable()) return std::nullopt;
    return listing;
}

// A file number travels in the upper half of a 32-bit signed argument, so no
// set can address more files than this; a larger count is an engine fault.
constexpr int32_t kMaxRomFiles = 32767;

int32_t RomCount(EngineApi& engine, int32_t game) {
    return std::clamp(engine.InfoInt(ARCSND_INFO_ROM_COUNT, game), 0, kMaxRomFiles);
}

std::string WrongCrcText(uint32_t crc, std::string_view suffix) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%.8X", static_cast<unsigned>(crc));
    std::string text = "Wrong CRC: ";
    text += hex;
    text += suffix;
    return text;
}

bool InRange(const GameCatalogue& catalogue, int32_t game) {
    return game >= 0 && game < catalogue.GameCount();
}

// The batch verdict; `own_listing` and `parent_listing` give the listings of
// the zips present, asked only when the verdict needs them.
template <typename OwnListing, typename ParentListing>
RomStatus JudgeSet(const SetRoms& roms, bool own_present, bool parent_present,
                   const OwnListing& own_listing, const ParentListing& parent_listing) {
    if (!roms.clone) parent_present = false;
    if (!own_present && !parent_present) return RomStatus::Missing;

    const size_t count = roms.crcs.size();
    if (count == 0) return RomStatus::OK;
    // Most sets have a handful of files: their marks fit in one word.
    constexpr size_t kInlineMarks = 64;
    uint64_t inline_found = 0;
    std::vector<bool> found_more;
    if (count > kInlineMarks) found_more.assign(count, false);
    auto found = [&](size_t j) {
        return count > kInlineMarks ? bool(found_more[j]) : ((inline_found >> j) & 1) != 0;
    };
    auto mark = [&](size_t j) {
        if (count > kInlineMarks) {
            found_more[j] = true;
        } else {
            inline_found |= uint64_t{1} << j;
        }
    };
    size_t remaining = count;

    if (own_present) {
        const ZipListing& own = own_listing();
        if (own.Readable()) {
            for (size_t j = 0; j < count; ++j) {
                if (own.HasCrc(roms.crcs[j])) {
                    mark(j);
                    --remaining;
                }
            }
            // A file with expected CRC 0 also counts when its name is there.
            for (const auto& [j, name] : roms.zero_crc_names) {
                if (!found(j) && own.FindByName(name)) {
                    mark(j);
                    --remaining;
                }
            }
        }
        if (remaining == 0) return RomStatus::OK;
    }

    // The parent supplies CRC matches only: a CRC-0 file present there just by
    // name stays missing, unlike in the detailed audit.
    if (parent_present) {
        const ZipListing& parent = parent_listing();
        if (parent.Readable()) {
            for (size_t j = 0; j < count; ++j) {
                if (!found(j) && parent.HasCrc(roms.crcs[j])) --remaining;
            }
        }
    }
    return remaining == 0 ? RomStatus::OK : RomStatus::Problem;
}

}  // namespace

RomStatus AuditFoundSet(const SetRoms& roms, const FoundZip* own_zip, const FoundZip* parent_zip,
                        const ZipListingSource& listings) {
    return JudgeSet(
        roms, own_zip != nullptr, parent_zip != nullptr,
        [&]() -> const ZipListing& { return listings(*own_zip); },
        [&]() -> const ZipListing& { return listings(*parent_zip); });
}

RomStatus AuditListedSet(const SetRoms& roms, const ZipListing* own, const ZipListing* parent) {
    return JudgeSet(
        roms, own != nullptr, parent != nullptr, [own]() -> const ZipListing& { return *own; },
        [parent]() -> const ZipListing& { return *parent; });
}

RomStatus AuditSet(const GameCatalogue& catalogue, EngineApi& engine,
                   const std::vector<std::string>& rom_dirs, int32_t game) {
    if (!InRange(catalogue, game)) return RomStatus::Missing;
    const SetRomTable table(catalogue, engine, game, game + 1);
    const SetRoms roms = table.Roms(game);
    const std::optional<FoundZip> own_zip = FindSetZipFile(rom_dirs, roms.zip);
    std::optional<FoundZip> parent_zip;
    if (roms.clone) parent_zip = FindSetZipFile(rom_dirs, roms.parent);
    std::vector<ZipListing> read;
    read.reserve(2);  // never regrown: the audit holds references to them
    return AuditFoundSet(roms, own_zip ? &*own_zip : nullptr, parent_zip ? &*parent_zip : nullptr,
                         [&read](const FoundZip& zip) -> const ZipListing& {
                             return read.emplace_back(ReadZipDirectory(zip.path));
                         });
}

DetailedAudit AuditSetDetailed(GameCatalogue& catalogue, EngineApi& engine,
                               const std::vector<std::string>& rom_dirs, int32_t game) {
    DetailedAudit audit;
    if (!InRange(catalogue, game)) return audit;
    audit.AuditedGame = game;

    const std::string set_name = engine.InfoStr(ARCSND_TEXT_SET_NAME, game);
    const std::string parent_set = engine.InfoStr(ARCSND_TEXT_PARENT, game);
    const std::string zip_name = set_name + ".zip";
    const std::string parent_zip_name = parent_set + ".zip";
    const bool clone = engine.InfoInt(ARCSND_INFO_HAS_PARENT, game) == 1;

    audit.set_name = set_name;
    audit.parent_name = clone ? parent_set : "None";
    const std::optional<std::string> own_zip = FindSetZip(rom_dirs, set_name);
    std::optional<std::string> parent_zip;
    if (clone) parent_zip = FindSetZip(rom_dirs, parent_set);
    audit.main_path = own_zip ? *own_zip : std::string(kNotFound);
    if (clone) audit.parent_path = parent_zip ? *parent_zip : std::string(kNotFound);

    const int32_t count = RomCount(engine, game);
    audit.files.resize(static_cast<size_t>(count));
    for (int32_t j = 0; j < count; ++j) {
        RomFileInfo& file = audit.files[static_cast<size_t>(j)];
        const int32_t argument = RomImageArgument(j, game);
        file.Name = engine.InfoStr(ARCSND_TEXT_ROM_NAME, argument);
        file.CRC = static_cast<uint32_t>(engine.InfoInt(ARCSND_INFO_ROM_CRC, argument));
        file.Size = engine.InfoInt(ARCSND_INFO_ROM_SIZE, argument);
        file.StatusText = kNotFound;
    }
    int32_t remaining = count;

    if (own_zip) {
        if (const std::optional<ZipListing> index = ReadZipIndex(*own_zip)) {
            for (RomFileInfo& file : audit.files) {
                if (index->HasCrc(file.CRC)) {
                    file.Found = true;
                    file.StatusText = "OK";
                    --remaining;
                } else if (const ZipEntry* entry = index->FindByName(file.Name)) {
                    file.StatusText = file.CRC != 0 ? WrongCrcText(entry->crc32, "") : "OK";
                }
            }
        } else {
            audit.warning = zip_name + " may be corrupted!!";
        }
    }

    if (remaining != 0 && parent_zip) {
        if (const std::optional<ZipListing> index = ReadZipIndex(*parent_zip)) {
            for (RomFileInfo& file : audit.files) {
                if (file.Found) continue;
                if (index->HasCrc(file.CRC)) {
                    file.Found = true;
                    file.StatusText = "OK in parent";
                } else if (const ZipEntry* entry = index->FindByName(file.Name)) {
                    file.StatusText =
                        file.CRC != 0 ? WrongCrcText(entry->crc32, " in parent") : "OK";
                }
            }
        } else {
            audit.warning = parent_zip_name + " may be corrupted!!";
        }
    }

    if (!own_zip && !parent_zip) {
        audit.status = RomStatus::Missing;
    } else {
        const bool all_ok = std::all_of(
            audit.files.begin(), audit.files.end(),
            [](const RomFileInfo& f) { return f.StatusText.find("OK") != std::string::npos; });
        audit.status = all_ok ? RomStatus::OK : RomStatus::Problem;
    }
    ApplySetStatus(catalogue, game, audit.status);
    return audit;
}

void ApplySetStatus(GameCatalogue& catalogue, int32_t game, RomStatus status) {
    if (!InRange(catalogue, game)) return;
    GameRecord& set = catalogue.games[static_cast<size_t>(game)];
    if (set.Status == status) return;
    if (set.Status == RomStatus::OK) {
        --catalogue.AvailableCount;
    } else if (status == RomStatus::OK) {
        ++catalogue.AvailableCount;
    }
    set.Status = status;
}

int32_t CountAvailable(const GameCatalogue& catalogue) {
    return static_cast<int32_t>(
        std::count_if(catalogue.games.begin(), catalogue.games.end(),
                      [](const GameRecord& set) { return set.Status == RomStatus::OK; }));
}

void QuickAvailabilityScan(GameCatalogue& catalogue, const std::vector<std::string>& rom_dirs) {
    for (GameRecord& set : catalogue.games) {
        // Any directory holding either zip makes the set available, whichever is looked at first.
        const bool present = FindSetZip(rom_dirs, set.Parent) || FindSetZip(rom_dirs, set.Zip);
        set.Status = present ? RomStatus::OK : RomStatus::Missing;
    }
    catalogue.AvailableCount = CountAvailable(catalogue);
}
