// SPDX-License-Identifier: GPL-3.0-or-later
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine_harness.h"

namespace {

std::string Text(int32_t query, int32_t argument) {
    const char* text = Engine().info_str(query, argument);
    return text ? text : "";
}

int32_t ImageArg(int32_t image, int32_t game) { return image * 65536 + game; }

using CatalogueTest = EngineTest;

TEST_F(CatalogueTest, DemoCatalogueDescribesEveryGame) {
    const EngineLibrary& engine = Engine();
    EXPECT_EQ(ARCSND_VERSION, Text(ARCSND_TEXT_VERSION, 0));
    const int32_t count = engine.info_int(ARCSND_INFO_GAME_COUNT, 0);
    ASSERT_GE(count, 40);

    std::set<std::string> names;
    for (int32_t g = 0; g < count; ++g) names.insert(Text(ARCSND_TEXT_SET_NAME, g));
    EXPECT_EQ(static_cast<size_t>(count), names.size()) << "set names are unique";

    std::set<std::string> systems;
    std::string all_titles;
    int32_t clones = 0;
    for (int32_t g = 0; g < count; ++g) {
        SCOPED_TRACE(Text(ARCSND_TEXT_SET_NAME, g));
        const int32_t board = engine.info_int(ARCSND_INFO_BOARD, g);
        EXPECT_FALSE(Text(ARCSND_TEXT_SYSTEM, board).empty());
        EXPECT_FALSE(Text(ARCSND_TEXT_HARDWARE, board).empty());
        systems.insert(Text(ARCSND_TEXT_SYSTEM, board));
        EXPECT_FALSE(Text(ARCSND_TEXT_TITLE, g).empty());
        EXPECT_FALSE(Text(ARCSND_TEXT_MAKER, g).empty());
        EXPECT_FALSE(Text(ARCSND_TEXT_YEAR, g).empty());
        all_titles += Text(ARCSND_TEXT_TITLE, g);
        const bool clone = engine.info_int(ARCSND_INFO_HAS_PARENT, g) == 1;
        clones += clone ? 1 : 0;
        EXPECT_EQ(clone, names.count(Text(ARCSND_TEXT_PARENT, g)) == 1);
        const int32_t images = engine.info_int(ARCSND_INFO_ROM_COUNT, g);
        EXPECT_GE(images, 2);
        for (int32_t j = 0; j < images; ++j) {
            EXPECT_FALSE(Text(ARCSND_TEXT_ROM_NAME, ImageArg(j, g)).empty());
            EXPECT_GT(engine.info_int(ARCSND_INFO_ROM_SIZE, ImageArg(j, g)), 0);
        }
    }
    EXPECT_GE(clones, 5);

    // Only a parent and its clones share images: an audit by CRC must not find
    // one game's image in another game's zip.
    std::map<uint32_t, std::string> family_of_crc;
    for (int32_t g = 0; g < count; ++g) {
        const std::string parent = Text(ARCSND_TEXT_PARENT, g);
        const std::string family = parent.empty() ? Text(ARCSND_TEXT_SET_NAME, g) : parent;
        for (int32_t j = 0; j < engine.info_int(ARCSND_INFO_ROM_COUNT, g); ++j) {
            const uint32_t crc =
                static_cast<uint32_t>(engine.info_int(ARCSND_INFO_ROM_CRC, ImageArg(j, g)));
            if (crc == 0) continue;
            auto [it, inserted] = family_of_crc.emplace(crc, family);
            EXPECT_EQ(it->second, family) << Text(ARCSND_TEXT_ROM_NAME, ImageArg(j, g));
        }
    }
    EXPECT_GE(systems.size(), 3u);
    for (char c : {':', '?', '/', '"', '<'}) {
        EXPECT_NE(std::string::npos, all_titles.find(c)) << "a title with " << c;
    }
}

TEST_F(CatalogueTest, QueriesOutsideTheCatalogueAnswerNothing) {
    const EngineLibrary& engine = Engine();
    const int32_t count = engine.info_int(ARCSND_INFO_GAME_COUNT, 0);
    for (int32_t bad : {-1, count, 65535}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(nullptr, engine.info_str(ARCSND_TEXT_SET_NAME, bad));
        EXPECT_EQ(nullptr, engine.info_str(ARCSND_TEXT_ROM_NAME, ImageArg(0, bad & 0xFFFF)));
        EXPECT_EQ(0, engine.info_int(ARCSND_INFO_ROM_COUNT, bad));
        EXPECT_EQ(0, engine.info_int(ARCSND_INFO_ROM_CRC, ImageArg(0, bad & 0xFFFF)));
    }
    EXPECT_EQ(nullptr, engine.info_str(ARCSND_TEXT_ROM_NAME, ImageArg(99, 0)));
    EXPECT_EQ(nullptr, engine.info_str(ARCSND_TEXT_SYSTEM, 1000));
    EXPECT_EQ(-1, engine.info_int(ARCSND_INFO_LOADED_GAME, 0));
}

// The engine's expected images and the demo tool's zips come from the same
// generator; every complete set must find each image where an audit looks.
TEST_F(CatalogueTest, DemoZipsHoldTheImagesTheEngineExpects) {
    const EngineLibrary& engine = Engine();
    const std::set<std::string> flawed = {"hexmaze", "brkbrick", "lostchip", "tidewalk"};
    int32_t checked = 0;
    for (int32_t g = 0; g < engine.info_int(ARCSND_INFO_GAME_COUNT, 0); ++g) {
        const std::string set = Text(ARCSND_TEXT_SET_NAME, g);
        if (flawed.count(set)) continue;
        SCOPED_TRACE(set);
        std::vector<zip_t*> zips;
        for (const std::string& name : {set, Text(ARCSND_TEXT_PARENT, g)}) {
            if (name.empty()) continue;
            zip_t* archive =
                zip_open((DemoRomsDir() + "/" + name + ".zip").c_str(), ZIP_RDONLY, nullptr);
            if (archive) zips.push_back(archive);
        }
        ASSERT_FALSE(zips.empty());
        for (int32_t j = 0; j < engine.info_int(ARCSND_INFO_ROM_COUNT, g); ++j) {
            const uint32_t crc =
                static_cast<uint32_t>(engine.info_int(ARCSND_INFO_ROM_CRC, ImageArg(j, g)));
            const std::string name = Text(ARCSND_TEXT_ROM_NAME, ImageArg(j, g));
            const uint64_t size =
                static_cast<uint64_t>(engine.info_int(ARCSND_INFO_ROM_SIZE, ImageArg(j, g)));
            bool found = false;
            for (zip_t* archive : zips) {
                for (zip_int64_t e = 0; e < zip_get_num_entries(archive, 0) && !found; ++e) {
                    zip_stat_t stat;
                    zip_stat_index(archive, static_cast<zip_uint64_t>(e), 0, &stat);
                    const std::string entry = stat.name;
                    const bool same_name =
                        entry.size() >= name.size() &&
                        entry.compare(entry.size() - name.size(), name.size(), name) == 0;
                    found = crc != 0 ? stat.crc == crc && stat.size == size : same_name;
                }
            }
            EXPECT_TRUE(found) << name;
            ++checked;
        }
        for (zip_t* archive : zips) zip_discard(archive);
    }
    EXPECT_GT(checked, 80);
}

struct SyntheticCase {
    const char* value;
    int32_t expected_count;  // -1: the demo catalogue
};

void PrintTo(const SyntheticCase& c, std::ostream* out) { *out << "ARCSND_DEMO_GAMES=" << c.value; }

class SyntheticCatalogueTest : public EngineTest,
                               public ::testing::WithParamInterface<SyntheticCase> {
protected:
    void TearDown() override {
        unsetenv("ARCSND_DEMO_GAMES");
        EngineTest::TearDown();
    }
};

TEST_P(SyntheticCatalogueTest, EnvironmentChoosesTheCatalogue) {
    const EngineLibrary& engine = Engine();
    const int32_t demo_count = engine.info_int(ARCSND_INFO_GAME_COUNT, 0);
    setenv("ARCSND_DEMO_GAMES", GetParam().value, 1);
    Restart();
    const int32_t count = engine.info_int(ARCSND_INFO_GAME_COUNT, 0);
    EXPECT_EQ(GetParam().expected_count >= 0 ? GetParam().expected_count : demo_count, count);
}

INSTANTIATE_TEST_SUITE_P(Counts, SyntheticCatalogueTest,
                         ::testing::Values(SyntheticCase{"100", 100}, SyntheticCase{"65536", 65536},
                                           SyntheticCase{"70000", 65536}, SyntheticCase{"many", -1},
                                           // No demo games, and this app folder has no DATs.
                                           SyntheticCase{"0", 0}));

TEST_F(CatalogueTest, SyntheticGamesSpreadLikeARealCatalogue) {
    const EngineLibrary& engine = Engine();
    setenv("ARCSND_DEMO_GAMES", "65536", 1);
    Restart();
    unsetenv("ARCSND_DEMO_GAMES");
    const int32_t count = engine.info_int(ARCSND_INFO_GAME_COUNT, 0);
    ASSERT_EQ(65536, count);
    std::set<std::string> names, makers, systems, years;
    int32_t clones = 0;
    for (int32_t g = 0; g < count; ++g) {
        names.insert(Text(ARCSND_TEXT_SET_NAME, g));
        makers.insert(Text(ARCSND_TEXT_MAKER, g));
        systems.insert(Text(ARCSND_TEXT_SYSTEM, engine.info_int(ARCSND_INFO_BOARD, g)));
        years.insert(Text(ARCSND_TEXT_YEAR, g));
        if (engine.info_int(ARCSND_INFO_HAS_PARENT, g) == 1) {
            ++clones;
            EXPECT_EQ(1u, names.count(Text(ARCSND_TEXT_PARENT, g))) << "parents come first";
        }
    }
    EXPECT_EQ(65536u, names.size());
    EXPECT_GE(makers.size(), 2000u);
    EXPECT_LE(makers.size(), 6000u);
    EXPECT_GE(systems.size(), 24u);
    EXPECT_GE(years.size(), 20u);
    EXPECT_GT(clones, count / 5);
    EXPECT_LT(clones, count / 2);
}

}  // namespace
