// A ROM set's zip: its directory is read, then audited for three sets whose
// expected files are taken from that directory, so that the outcome of each
// audit is known whatever the archive holds.
#include <QDir>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/rom_audit.h"
#include "fuzz_targets.h"
#include "platform/zip_directory.h"
#include "scratch_dir.h"

namespace {

struct Rom {
    std::string name;
    uint32_t crc = 0;
};

struct Game {
    std::string zip;
    std::string parent;  // empty: no clone
    std::vector<Rom> roms;
};

// Answers the engine's information queries from a table of games.
class TableEngine final : public EngineApi {
public:
    explicit TableEngine(std::vector<Game> games) : games_(std::move(games)) {}

    int32_t Init(void*, arcsnd_callback) override { return 0; }
    int32_t Run(int32_t, int32_t) override { return 0; }
    void SetOption(int32_t, int32_t) override {}
    void Shutdown() override {}

    int32_t InfoInt(int32_t query, int32_t argument) override {
        const Game* game = GameOf(argument);
        const Rom* rom = RomOf(argument);
        switch (query) {
            case 0:
                return game && !game->parent.empty() ? 1 : 0;
            case 1:
                return static_cast<int32_t>(games_.size());
            case 10:
                return rom ? static_cast<int32_t>(rom->name.size()) : 0;
            case 11:
                return rom ? static_cast<int32_t>(rom->crc) : 0;
            case 12:
                return game ? static_cast<int32_t>(game->roms.size()) : 0;
            default:
                return 0;
        }
    }

    std::string InfoStr(int32_t query, int32_t argument) override {
        const Game* game = GameOf(argument);
        const Rom* rom = RomOf(argument);
        if (query == 0 && game) return game->zip;
        if (query == 2 && game) return game->parent;
        if (query == 7 && rom) return rom->name;
        return {};
    }

private:
    const Game* GameOf(int32_t argument) const {
        const auto index = static_cast<size_t>(argument & 0xFFFF);
        return index < games_.size() ? &games_[index] : nullptr;
    }
    const Rom* RomOf(int32_t argument) const {
        const Game* game = GameOf(argument);
        const auto rom = static_cast<size_t>(argument >> 16);
        return game && rom < game->roms.size() ? &game->roms[rom] : nullptr;
    }

    std::vector<Game> games_;
};

constexpr size_t kMaxRoms = 8;

// Up to kMaxRoms file entries as ROM files: their names without folder and
// their CRCs. Folders and names that end in a separator are left out.
std::vector<Rom> RomsIn(const ZipDirectory& directory) {
    std::vector<Rom> roms;
    for (const ZipEntry& entry : directory.entries) {
        if (entry.is_folder || roms.size() == kMaxRoms) continue;
        const size_t slash = entry.name.find_last_of("/\\");
        std::string name = slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
        if (!name.empty()) roms.push_back({std::move(name), entry.crc32});
    }
    return roms;
}

uint32_t CrcNotIn(const ZipDirectory& directory) {
    uint32_t crc = 0xDEADBEEF;
    while (std::any_of(directory.entries.begin(), directory.entries.end(),
                       [crc](const ZipEntry& entry) { return entry.crc32 == crc; }))
        ++crc;
    return crc;
}

std::string CheckAudit(GameCatalogue& catalogue, TableEngine& engine,
                       const std::vector<std::string>& rom_dirs, int32_t game, RomStatus expected,
                       std::string_view file_status) {
    const std::string which = " (game " + std::to_string(game) + ")";
    if (AuditSet(catalogue, engine, rom_dirs, game) != expected) return "batch audit" + which;
    const DetailedAudit audit = AuditSetDetailed(catalogue, engine, rom_dirs, game);
    if (audit.status != expected) return "detailed audit" + which;
    if (catalogue.games[static_cast<size_t>(game)].Status != expected)
        return "status not stored" + which;
    if (catalogue.AvailableCount != CountAvailable(catalogue)) return "AvailableCount is off";
    for (const TRomInfo& file : audit.files) {
        if (!file.StatusText.starts_with(file_status))
            return "file " + file.Name + ": " + file.StatusText + which;
    }
    return {};
}

}  // namespace

std::string FuzzZipAudit(std::string_view input) {
    static const bool folder_made = QDir().mkpath(QString::fromStdString(ScratchDir() + "roms"));
    const std::string folder = ScratchDir() + "roms";
    if (!folder_made || !WriteScratchFile(folder + "/set.zip", input) ||
        !WriteScratchFile(folder + "/bad.zip", input))
        return "cannot write the scratch zips";

    const ZipDirectory directory = ReadZipDirectory(folder + "/set.zip");
    if (!directory.ok && !directory.entries.empty()) return "an unread zip with entries";
    if (directory.ok && !directory.error.empty()) return "a read zip with an error";

    std::vector<Rom> roms = RomsIn(directory);
    const bool complete = directory.ok && !roms.empty();
    Rom wrong{roms.empty() ? std::string("x.bin") : roms.front().name, CrcNotIn(directory)};
    if (!complete) roms = {wrong};
    std::vector<Rom> own_roms = roms;
    // Matched by name alone in its own zip.
    if (complete) own_roms.push_back({roms.front().name, 0});

    TableEngine engine({{"set", "", own_roms}, {"clone", "set", roms}, {"bad", "", {wrong}}});
    GameCatalogue catalogue;
    for (const char* const zip : {"set", "clone", "bad"}) {
        TROMList game;
        game.Zip = zip;
        game.Parent = std::string(zip) == "clone" ? "set" : "";
        game.Index = catalogue.GameCount();
        catalogue.games.push_back(std::move(game));
    }
    const std::vector<std::string> rom_dirs{folder};

    const RomStatus expected = complete ? RomStatus::OK : RomStatus::Problem;
    std::string fault =
        CheckAudit(catalogue, engine, rom_dirs, 0, expected, complete ? "OK" : "Not found");
    if (fault.empty())
        fault = CheckAudit(catalogue, engine, rom_dirs, 1, expected,
                           complete ? "OK in parent" : "Not found");
    if (fault.empty())
        fault = CheckAudit(catalogue, engine, rom_dirs, 2, RomStatus::Problem,
                           complete ? "Wrong CRC: " : "Not found");
    return fault;
}
