// SPDX-License-Identifier: GPL-3.0-or-later
// A ROM set's zip: its directory is read, then audited for three sets whose
// expected files are taken from that directory, so that the outcome of each
// audit is known whatever the archive holds.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>

#include <algorithm>
#include <string>
#include <vector>

#include "audit_fixtures.h"
#include "catalogue/rom_audit.h"
#include "fuzz_targets.h"
#include "platform/zip_directory.h"
#include "scratch_dir.h"

namespace {

using audit_fixtures::FakeEngine;
using audit_fixtures::FakeGame;
using audit_fixtures::FakeRom;

// Keeps the expected ROM list short however many entries the archive holds.
constexpr size_t kMaxRoms = 8;

// Up to kMaxRoms file entries as ROM files: their names without folder and
// their CRCs. Folders and names that end in a separator are left out.
std::vector<FakeRom> RomsIn(const ZipDirectory& directory) {
    std::vector<FakeRom> roms;
    for (const ZipEntry& entry : directory.entries) {
        // Once kMaxRoms are kept, later entries are skipped rather than ending the loop.
        if (entry.is_folder || roms.size() == kMaxRoms) continue;
        // Both slash and backslash count as separators: "dir\a.bin" gives "a.bin", and "dir/"
        // gives an empty name, which is dropped.
        const size_t slash = entry.name.find_last_of("/\\");
        std::string name = slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
        if (!name.empty())
            roms.push_back({std::move(name), entry.crc32, static_cast<int32_t>(entry.size)});
    }
    return roms;
}

// The rescan reads through the open folder: the same entries as by path.
std::string CheckReadInFolder(const std::string& folder, const ZipDirectory& by_path) {
    // O_PATH opens the folder only as an anchor for ReadZipDirectoryAt, which then reads "set.zip"
    // relative to it.
    const int handle = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return "cannot open the scratch folder";
    const ZipDirectory in_folder = ReadZipDirectoryAt(handle, "set.zip");
    ::close(handle);
    if (in_folder.ok != by_path.ok) return "read in the folder: other verdict";
    // The four-iterator std::equal also fails when the two lists differ in length.
    const bool same =
        std::equal(in_folder.entries.begin(), in_folder.entries.end(), by_path.entries.begin(),
                   by_path.entries.end(), [](const ZipEntry& a, const ZipEntry& b) {
                       return a.name == b.name && a.crc32 == b.crc32 && a.size == b.size &&
                              a.is_folder == b.is_folder;
                   });
    return same ? std::string() : "read in the folder: other entries";
}

// Starts from a fixed value and counts up until no entry has that CRC, so a ROM given this CRC can
// never match a file in the zip by CRC.
uint32_t CrcNotIn(const ZipDirectory& directory) {
    uint32_t crc = 0xDEADBEEF;
    while (std::any_of(directory.entries.begin(), directory.entries.end(),
                       [crc](const ZipEntry& entry) { return entry.crc32 == crc; }))
        ++crc;
    return crc;
}

// Runs the batch and the detailed audit of one game. Both must give `expected`, the status must be
// stored in the catalogue, AvailableCount must equal a fresh count, and every file's status text
// must start with `file_status`. The first failing check is returned, tagged with the game number.
std::string CheckAudit(GameCatalogue& catalogue, FakeEngine& engine,
                       const std::vector<std::string>& rom_dirs, int32_t game, RomStatus expected,
                       std::string_view file_status) {
    const std::string which = " (game " + std::to_string(game) + ")";
    if (AuditSet(catalogue, engine, rom_dirs, game) != expected) return "batch audit" + which;
    const DetailedAudit audit = AuditSetDetailed(catalogue, engine, rom_dirs, game);
    if (audit.status != expected) return "detailed audit" + which;
    if (catalogue.games[static_cast<size_t>(game)].Status != expected)
        return "status not stored" + which;
    if (catalogue.AvailableCount != CountAvailable(catalogue)) return "AvailableCount is off";
    for (const RomFileInfo& file : audit.files) {
        if (!file.StatusText.starts_with(file_status))
            return "file " + file.Name + ": " + file.StatusText + which;
    }
    return {};
}

}  // namespace

std::string FuzzZipAudit(std::string_view input) {
    static const bool folder_made = QDir().mkpath(QString::fromStdString(ScratchDir() + "roms"));
    const std::string folder = ScratchDir() + "roms";
    // bad.zip holds the same bytes, so the third set is audited against the same archive under its
    // own name.
    if (!folder_made || !WriteScratchFile(folder + "/set.zip", input) ||
        !WriteScratchFile(folder + "/bad.zip", input))
        return "cannot write the scratch zips";

    const ZipDirectory directory = ReadZipDirectory(folder + "/set.zip");
    // If the read fails, the result has no entries, and if it succeeds, it has no error.
    if (!directory.ok && !directory.entries.empty()) return "an unread zip with entries";
    if (directory.ok && !directory.error.empty()) return "a read zip with an error";
    if (std::string fault = CheckReadInFolder(folder, directory); !fault.empty()) return fault;

    std::vector<FakeRom> roms = RomsIn(directory);
    // Complete only when the zip was read and holds at least one named file.
    const bool complete = directory.ok && !roms.empty();
    // For a complete zip this has the name of the first ROM but a CRC absent from the zip.
    // Otherwise the name is "x.bin": an unread zip has no entries, and a read one with no named
    // files has no file by that name either.
    FakeRom wrong{roms.empty() ? std::string("x.bin") : roms.front().name, CrcNotIn(directory), 0};
    // For an incomplete zip, every set that lists this ROM expects only a file that cannot be
    // found, so each one is a Problem with "Not found".
    if (!complete) roms = {wrong};
    std::vector<FakeRom> own_roms = roms;
    // Matched by name alone in its own zip.
    if (complete) own_roms.push_back({roms.front().name, 0, 0});

    FakeEngine engine;
    engine.record_calls = false;
    // The clone expects the same files as its parent and has no zip of its own, so its files can
    // only be found through "set", which is why a complete zip gives "OK in parent".
    engine.games = {{.zip = "set", .roms = own_roms},
                    {.zip = "clone", .parent = "set", .roms = roms, .clone = true},
                    {.zip = "bad", .roms = {wrong}}};
    GameCatalogue catalogue;
    for (const char* const zip : {"set", "clone", "bad"}) {
        GameRecord game;
        game.Zip = zip;
        // The catalogue's parent link mirrors the engine's: only "clone" has a parent.
        game.Parent = std::string(zip) == "clone" ? "set" : "";
        game.Index = catalogue.GameCount();
        catalogue.games.push_back(std::move(game));
    }
    const std::vector<std::string> rom_dirs{folder};

    const RomStatus expected = complete ? RomStatus::OK : RomStatus::Problem;
    std::string fault =
        CheckAudit(catalogue, engine, rom_dirs, 0, expected, complete ? "OK" : "Not found");
    // The three audits run in order and stop at the first fault. Statuses are stored in the shared
    // catalogue, so each AvailableCount check includes the games audited before it.
    if (fault.empty())
        fault = CheckAudit(catalogue, engine, rom_dirs, 1, expected,
                           complete ? "OK in parent" : "Not found");
    if (fault.empty())
        fault = CheckAudit(catalogue, engine, rom_dirs, 2, RomStatus::Problem,
                           complete ? "Wrong CRC: " : "Not found");
    return fault;
}
