// SPDX-License-Identifier: GPL-3.0-or-later
// The audits read each zip's directory once into an index. This checks them
// against a plain rendering of the audit loops that walks the zip's entries
// again for every ROM file, over randomly generated libraries.
#include <zip.h>

#include <QTemporaryDir>

#include <filesystem>
#include <map>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "audit_fixtures.h"
#include "catalogue/rom_audit.h"
#include "catalogue/rom_directories.h"

using namespace audit_fixtures;

namespace {

// --- the straightforward walk -------------------------------------------------

struct Walker {
    zip_t* archive = nullptr;
    explicit Walker(const std::string& path) {
        int error = 0;
        archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    }
    ~Walker() {
        if (archive) zip_discard(archive);
    }

    // Calls `visit` for each file entry in order until it returns true.
    template <typename Visit>
    bool Any(Visit visit) const {
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) {
                return false;
            }
            const std::string name = stat.name;
            if (!name.empty() && name.back() == '/') continue;
            if (visit(name, stat.crc)) return true;
        }
        return false;
    }
    bool HasCrc(uint32_t crc) const {
        return Any([&](const std::string&, uint32_t entry_crc) { return entry_crc == crc; });
    }
    std::optional<uint32_t> CrcOfName(const std::string& wanted) const {
        std::optional<uint32_t> found;
        Any([&](const std::string& name, uint32_t crc) {
            const size_t slash = name.find_last_of("/\\");
            const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
            const bool same =
                base.size() == wanted.size() &&
                std::equal(base.begin(), base.end(), wanted.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                });
            if (same) found = crc;
            return same;
        });
        return found;
    }
};

struct Reference {
    RomStatus batch = RomStatus::Missing;
    RomStatus detailed = RomStatus::Missing;
    std::vector<std::string> texts;
    std::string warning;
};

Reference ReferenceAudit(FakeEngine& engine, const std::vector<std::string>& dirs, int32_t g) {
    Reference ref;
    const FakeGame& game = engine.games[static_cast<size_t>(g)];
    const auto own = FindSetZip(dirs, game.zip);
    const auto parent = game.clone ? FindSetZip(dirs, game.parent) : std::nullopt;
    const size_t n = game.roms.size();
    if (!own && !parent) {
        ref.texts.assign(n, "Not found");
        return ref;
    }

    // Batch.
    std::vector<bool> found(n, false);
    size_t remaining = n;
    if (own) {
        Walker zip(*own);
        if (zip.archive) {
            for (size_t j = 0; j < n; ++j) {
                const FakeRom& rom = game.roms[j];
                if (zip.HasCrc(rom.crc) || (rom.crc == 0 && zip.CrcOfName(rom.name))) {
                    found[j] = true;
                    --remaining;
                }
            }
        }
    }
    if (remaining != 0 && parent) {
        Walker zip(*parent);
        if (zip.archive) {
            for (size_t j = 0; j < n; ++j) {
                if (!found[j] && zip.HasCrc(game.roms[j].crc)) --remaining;
            }
        }
    }
    ref.batch = remaining == 0 ? RomStatus::OK : RomStatus::Problem;

    // Detailed.
    auto wrong = [](uint32_t crc, const char* suffix) {
        char text[32];
        std::snprintf(text, sizeof text, "Wrong CRC: %08X%s", crc, suffix);
        return std::string(text);
    };
    ref.texts.assign(n, "Not found");
    std::fill(found.begin(), found.end(), false);
    remaining = n;
    if (own) {
        Walker zip(*own);
        if (!zip.archive) ref.warning = game.zip + ".zip may be corrupted!!";
        for (size_t j = 0; zip.archive && j < n; ++j) {
            const FakeRom& rom = game.roms[j];
            if (zip.HasCrc(rom.crc)) {
                found[j] = true;
                ref.texts[j] = "OK";
                --remaining;
            } else if (const auto crc = zip.CrcOfName(rom.name)) {
                ref.texts[j] = rom.crc != 0 ? wrong(*crc, "") : "OK";
            }
        }
    }
    if (remaining != 0 && parent) {
        Walker zip(*parent);
        if (!zip.archive) ref.warning = game.parent + ".zip may be corrupted!!";
        for (size_t j = 0; zip.archive && j < n; ++j) {
            const FakeRom& rom = game.roms[j];
            if (found[j]) continue;
            if (zip.HasCrc(rom.crc)) {
                found[j] = true;
                ref.texts[j] = "OK in parent";
            } else if (const auto crc = zip.CrcOfName(rom.name)) {
                ref.texts[j] = rom.crc != 0 ? wrong(*crc, " in parent") : "OK";
            }
        }
    }
    ref.detailed = RomStatus::OK;
    for (const std::string& text : ref.texts) {
        if (text.find("OK") == std::string::npos) ref.detailed = RomStatus::Problem;
    }
    return ref;
}

// --- random libraries -----------------------------------------------------------

void GenerateLibrary(std::mt19937& random, const std::string& dir, FakeEngine& engine) {
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    std::vector<std::string> pool;
    for (int k = 0; k < 10; ++k) pool.push_back("contents " + std::to_string(k));
    pool.push_back("");  // an empty file stores CRC 0

    const size_t game_count = 60;
    std::vector<std::vector<std::string>> contents(game_count);
    for (size_t i = 0; i < game_count; ++i) {
        FakeGame game;
        game.zip = "g" + std::to_string(i);
        if (i > 0 && chance(0.5)) {
            game.parent = "g" + std::to_string(pick(i));
            game.clone = chance(0.85);  // otherwise a parent name the engine does not honour
        }
        const size_t rom_count = pick(game.clone ? 3 : 5);
        for (size_t j = 0; j < rom_count; ++j) {
            const size_t parent_index = game.parent.empty() ? 0 : std::stoul(game.parent.substr(1));
            if (!game.parent.empty() && !engine.games[parent_index].roms.empty() && chance(0.5)) {
                const size_t shared = pick(engine.games[parent_index].roms.size());
                game.roms.push_back(engine.games[parent_index].roms[shared]);
                contents[i].push_back(contents[parent_index][shared]);
                continue;
            }
            const std::string& data = pool[pick(pool.size())];
            FakeRom rom = RomOf("r" + std::to_string(i) + "_" + std::to_string(j) + ".bin", data);
            if (chance(0.25)) rom.crc = 0;
            game.roms.push_back(rom);
            contents[i].push_back(data);
        }
        engine.games.push_back(game);

        if (chance(0.15)) continue;  // no zip
        const std::string path = JoinPath(dir, game.zip + ".zip");
        if (chance(0.1)) {
            WriteBytes(path, "PK\x05\x06 damaged");
            continue;
        }
        ZipContents entries{{"readme.txt", "r"}};
        if (chance(0.2)) entries.push_back({"folder/", ""});
        for (size_t j = 0; j < game.roms.size(); ++j) {
            if (!chance(0.7)) continue;
            std::string name = game.roms[j].name;
            switch (pick(4)) {
                case 0:
                    name = "renamed" + std::to_string(j);
                    break;
                case 1:
                    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
                    break;
                case 2:
                    name = "folder/" + name;
                    break;
                default:
                    break;
            }
            const bool taken = std::any_of(entries.begin(), entries.end(),
                                           [&](const auto& entry) { return entry.first == name; });
            if (taken) continue;
            entries.push_back({name, chance(0.75) ? contents[i][j] : pool[pick(pool.size())]});
        }
        ASSERT_TRUE(WriteZip(path, entries));
    }
}

TEST(RomAuditProperty, IndexedAuditsMatchThePlainWalk) {
    std::map<RomStatus, int> seen;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QTemporaryDir app;
        const std::vector<std::string> dirs =
            ResolveRomDirectories({"roms"}, app.path().toStdString());
        std::filesystem::create_directory(dirs[0]);
        std::mt19937 random(seed);
        FakeEngine engine;
        GenerateLibrary(random, dirs[0], engine);
        GameCatalogue catalogue = CatalogueOf(engine);

        for (int32_t g = 0; g < catalogue.GameCount(); ++g) {
            SCOPED_TRACE(engine.games[static_cast<size_t>(g)].zip);
            const Reference ref = ReferenceAudit(engine, dirs, g);
            EXPECT_EQ(ref.batch, AuditSet(catalogue, engine, dirs, g));
            const DetailedAudit audit = AuditSetDetailed(catalogue, engine, dirs, g);
            EXPECT_EQ(ref.detailed, audit.status);
            EXPECT_EQ(ref.warning, audit.warning);
            std::vector<std::string> texts;
            for (const RomFileInfo& file : audit.files) texts.push_back(file.StatusText);
            EXPECT_EQ(ref.texts, texts);
            ++seen[ref.batch];
            if (ref.batch != ref.detailed) ++seen[RomStatus(-1)];
        }
        EXPECT_EQ(CountAvailable(catalogue), catalogue.AvailableCount);
    }
    // The generator must reach every outcome, or the comparison proves little.
    EXPECT_GT(seen[RomStatus::Missing], 0);
    EXPECT_GT(seen[RomStatus::OK], 0);
    EXPECT_GT(seen[RomStatus::Problem], 0);
    EXPECT_GT(seen[RomStatus(-1)], 0);  // batch and detailed disagreeing on a CRC-0 file
}

}  // namespace
