// SPDX-License-Identifier: GPL-3.0-or-later
// Every answer the catalogue gives the program (names, titles, parents,
// makers, years, boards, ROM names, sizes and CRCs) and every problem line,
// for the big catalogues: they must not change when their building changes.
// The expected digests were taken from the catalogue as first written.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "dat_reader.h"
#include "dat_scanner.h"
#include "pack_catalogue.h"

namespace arcsnd {
namespace {

namespace fs = std::filesystem;

// CRC-32 of every answer in catalogue order, with the separators kept.
class AnswerDigest {
public:
    void Add(const std::string& text) {
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(text.c_str()),
                     static_cast<uInt>(text.size() + 1));
    }
    void Add(int64_t number) {
        // Hashes the number's 8 bytes as they lie in memory, so the digest depends on the host's
        // byte order; int32_t fields are widened here, so every number costs 8 bytes whatever its
        // field's type.
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(&number), sizeof number);
    }
    // crc32 returns uLong, which may be wider than 32 bits; the CRC itself always fits in 32.
    uint32_t Value() const { return static_cast<uint32_t>(crc_); }

private:
    // With a null buffer zlib's crc32 returns the CRC's starting value, so an empty digest is well
    // defined.
    uLong crc_ = crc32(0, nullptr, 0);
};

// Generated images' CRCs cost a ROM build each: every `crc_step`-th game's.
uint32_t CatalogueDigest(const Catalogue& games, int32_t crc_step) {
    // The order of the Add calls is part of the answer: count, then every board, then each game's
    // fields in a fixed order; reordering or adding a call changes every expected constant below.
    AnswerDigest digest;
    digest.Add(games.GameCount());
    for (const BoardInfo& board : games.BoardList()) {
        digest.Add(board.system);
        digest.Add(board.hardware);
    }
    for (int32_t g = 0; g < games.GameCount(); ++g) {
        const GameSpec& game = games.Game(g);
        for (const std::string* text :
             {&game.set_name, &game.title, &game.parent, &game.maker, &game.year}) {
            digest.Add(*text);
        }
        digest.Add(game.board);
        digest.Add(game.parent_index);
        digest.Add(game.default_song);
        digest.Add(game.image_count);
        for (int32_t j = 0; j < game.image_count; ++j) {
            const RomImage& image = games.Image(g, j);
            digest.Add(image.name);
            digest.Add(image.size);
            // Pack files' CRCs come from the DAT and cost nothing, so they are always hashed;
            // generated images only when g is a multiple of crc_step, e.g. step 997 over 65536
            // games hashes games 0, 997, … 64805, 66 of them.
            if (image.role == ImageRole::PackFile || g % crc_step == 0) {
                digest.Add(games.ExpectedCrc(g, j));
            }
        }
    }
    return digest.Value();
}

struct GameAnswers {
    int32_t index;
    const char* set_name;
    const char* title;
    const char* parent;
    const char* maker;
    const char* year;
    int32_t board;
    int32_t image_count;
    const char* first_image;
};

void ExpectGame(const Catalogue& games, const GameAnswers& expected) {
    SCOPED_TRACE(expected.index);
    const GameSpec& game = games.Game(expected.index);
    EXPECT_EQ(game.set_name, expected.set_name);
    EXPECT_EQ(game.title, expected.title);
    EXPECT_EQ(game.parent, expected.parent);
    EXPECT_EQ(game.maker, expected.maker);
    EXPECT_EQ(game.year, expected.year);
    EXPECT_EQ(game.board, expected.board);
    // An ASSERT here returns from ExpectGame, so a wrong image count stops before image 0 is read.
    ASSERT_EQ(game.image_count, expected.image_count);
    EXPECT_EQ(games.Image(expected.index, 0).name, expected.first_image);
}

TEST(CatalogueAnswersTest, SyntheticGamesAnswerAsBefore) {
    // Synthetic builds its games without any input; the samples and digest pin what it makes for
    // 65536 games.
    const std::unique_ptr<Catalogue> games = Catalogue::Synthetic(65536);
    ASSERT_EQ(games->GameCount(), 65536);
    const GameAnswers samples[] = {
        {0, "rockques", "Rocket Quest 2", "", "Bemo Denshi", "1986", 35, 3, "rockques-s1.u20"},
        // A clone sharing its parent's sound, and one with a program of its own.
        {4, "supetowa", "Super Tower II (Asia)", "supetowe", "Anha Games", "1997", 1, 2,
         "supetowe-s1.u20"},
        {8, "burnduna", "Burning Dungeon 2 (Asia)", "burndung", "Daka", "2001", 4, 2,
         "burnduna-s1.u20"},
        // Numbered names: their bases were taken.
        {40000, "atomex22", "Atomic Express", "", "Elyu", "1990", 4, 2, "atomex22-s1.u20"},
        {65535, "megahe38", "Mega Hero", "", "Vega", "2003", 3, 2, "megahe38-s1.u20"},
    };
    for (const GameAnswers& sample : samples) ExpectGame(*games, sample);
    EXPECT_EQ(CatalogueDigest(*games, 997), 1456921439u);
    // Step 1 hashes every generated image's CRC of the demo catalogue.
    EXPECT_EQ(CatalogueDigest(*Catalogue::Demo(), 1), 2510137551u);
}

// A DAT as people's tools write them: CR LF, entities, comments, <machine>,
// clones of earlier, later and missing sets, files without a CRC, and
// unusable games among the good ones.
std::string QuirkyDat(int32_t game_count) {
    // The empty entry writes no <system>, so such a game keeps the header's system.
    static const char* const kSystems[] = {"Sega Mega Drive", "", "Game Boy", "MSX"};
    // next(5) picks only the first five; ".txt" is written only where i % 23 == 9, giving a game
    // without a music file (i = 9 is the first problem line checked below).
    static const char* const kFiles[] = {".vgz", ".nsf", ".spc", ".gbs", ".kss", ".txt"};
    std::string dat =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/Dats/datafile.dtd\">\r\n"
        "<datafile>\r\n\t<header>\r\n\t\t<name>Quirks</name>\r\n"
        "\t\t<system>Header System</system>\r\n\t</header>\r\n";
    // A fixed seed makes the same DAT every run, which the expected digests need; any added,
    // removed or moved call to next() shifts every later value.
    uint32_t seed = 7;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (int32_t i = 0; i < game_count; ++i) {
        // Every 997th game from i = 5 repeats the name before it: i = 5 is "pk4" again, i = 1002
        // is "pk1001".
        const std::string name = "pk" + std::to_string(i % 997 == 5 ? i - 1 : i);
        const char* tag = i % 5 == 0 ? "machine" : "game";
        std::string clone;
        // For small i the parent number can come out negative (i = 1 gives 0 minus up to 19), a
        // name no set carries.
        if (i % 3 == 1) clone = " cloneof=\"pk" + std::to_string(i - 1 - next(20)) + "\"";
        // Later lines override earlier ones: i % 41 == 2 names a set three further on (i = 43
        // gives "pk46", the sample at index 40), i % 53 == 4 a set that is never written.
        if (i % 41 == 2) clone = " cloneof=\"pk" + std::to_string(i + 3) + "\"";
        if (i % 53 == 4) clone = " cloneof=\"missing\"";
        dat += std::string("\t<") + tag + " name=\"" + name + "\"" + clone + ">\r\n";
        if (i % 17 == 3) dat += "\t\t<!-- ripped twice -->\r\n";
        // Every 11th game has no description; i = 6 then takes its set name as title, as the
        // sample at index 5 shows.
        if (i % 11 != 6) {
            // Leading spaces, a CR LF and an indent inside the text; the samples show them folded
            // to "Pack & Tunes 0 <1>".
            dat += "\t\t<description>  Pack &amp; Tunes\r\n\t\t " + std::to_string(i) + " &lt;" +
                   std::to_string(next(9)) + "&gt;</description>\r\n";
        }
        dat += "\t\t<year>" + std::to_string(1980 + next(30)) + "</year>\r\n";
        dat += "\t\t<manufacturer>Maker \"" + std::to_string(next(50)) + "\"</manufacturer>\r\n";
        const char* system = kSystems[next(4)];
        if (*system) dat += std::string("\t\t<system>") + system + "</system>\r\n";
        if (i % 7 == 0) dat += "\t\t<hardware>YM2612 &amp; SN76489</hardware>\r\n";
        // Between 1 and 12 files per game.
        const uint32_t files = 1 + next(12);
        for (uint32_t f = 0; f < files; ++f) {
            char crc[16];
            // Even files get upper-case hex, odd ones lower-case; 0xFFFFFE * 97 still fits in 32
            // bits.
            std::snprintf(crc, sizeof crc, f % 2 ? "%08x" : "%08X", next(0xFFFFFF) * 97u);
            std::string attributes = "name=\"" + std::to_string(f + 1) + " Song &apos;" +
                                     std::to_string(i) + "&apos;" +
                                     kFiles[(i % 23 == 9) ? 5 : next(5)] + "\"";
            attributes += " size=\"" + std::to_string(next(400000)) + "\"";
            // Files 4 and 9 of a game carry no crc attribute, file 8 carries "0".
            if (f % 5 != 4) attributes += std::string(" crc=\"") + (f % 9 == 8 ? "0" : crc) + "\"";
            // For i = 100, 311, … the first rom loses its CRC and gets the size "12k", which skips
            // the whole game (the bad_size line checked below).
            if (i % 211 == 100 && f == 0) attributes = "name=\"x.vgm\" size=\"12k\"";
            dat += "\t\t<rom " + attributes + "/>\r\n";
        }
        dat += std::string("\t</") + tag + ">\r\n";
    }
    return dat + "</datafile>\r\n";
}

class DatCatalogueAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process, so test runs at once do not share files; TearDown unsets the
        // variable and removes the folder with an error_code, so a failed cleanup does not throw.
        folder_ = fs::temp_directory_path() /
                  ("arcsnd-answers-" + std::to_string(static_cast<long>(getpid())));
        fs::create_directories(folder_);
        setenv("ARCSND_DEMO_GAMES", "0", 1);
    }
    void TearDown() override {
        unsetenv("ARCSND_DEMO_GAMES");
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    fs::path folder_;
};

// Filled by the sink given to AddDatGames; cleared before each use.
std::vector<std::string> problem_lines;

TEST_F(DatCatalogueAnswersTest, PacksAnswerAsBefore) {
    const std::string quirky = QuirkyDat(6000);
    std::string_view header_system;
    // Scan must accept this DAT: were it refused, the file would take the full parser's path and
    // the answers below would not be the scanner's.
    ASSERT_TRUE(DatScanner(quirky).Scan([](const DatElement&) {}, header_system))
        << "read by the one-pass scanner, whose answers are the ones checked";
    Write("a.dat", quirky);
    // b.dat is the first 300 games of the same generator, so every name in it comes again; the
    // expected last problem line shows b.dat's games reported after a.dat's.
    Write("b.dat", QuirkyDat(300));  // every set name listed already
    problem_lines.clear();
    std::vector<GameSpec> specs;
    // DAT systems add boards after these; the samples show board numbers from 36 on.
    std::vector<BoardInfo> boards = Boards();
    AddDatGames(folder_.string(), specs, boards,
                [](const std::string& line) { problem_lines.push_back(line); });
    const std::unique_ptr<Catalogue> games = Catalogue::FromSpecs(std::move(specs), boards);

    const GameAnswers samples[] = {
        {0, "pk0", "Pack & Tunes 0 <1>", "", "Maker \"38\"", "1995", 36, 9, "1 Song '0'.spc"},
        {5, "pk6", "pk6", "", "Maker \"18\"", "1982", 41, 7, "1 Song '6'.kss"},  // no description
        {8, "pk10", "Pack & Tunes 10 <6>", "pk0", "Maker \"38\"", "2008", 43, 1, "1 Song '10'.kss"},
        {40, "pk43", "Pack & Tunes 43 <1>", "pk46", "Maker \"38\"", "1990", 47, 5,
         "1 Song '43'.nsf"},  // a clone of a later set
    };
    for (const GameAnswers& sample : samples) ExpectGame(*games, sample);
    // 6000 - 5706 leaves 294 of a.dat's games out; with b.dat's 300 that is the 594 problem lines
    // asserted below.
    EXPECT_EQ(games->GameCount(), 5706);
    EXPECT_EQ(CatalogueDigest(*games, 1), 3298686819u);

    ASSERT_EQ(problem_lines.size(), 594u);
    EXPECT_EQ(problem_lines[0],
              "dats/a.dat:128: game \"pk9\" skipped: no music file among its roms");
    const std::string bad_size =
        "dats/a.dat:1316: game \"pk100\" skipped: rom \"x.vgm\" has no size or a bad size \"12k\"";
    EXPECT_NE(std::find(problem_lines.begin(), problem_lines.end(), bad_size), problem_lines.end());
    EXPECT_EQ(problem_lines.back(),
              "dats/b.dat:3970: game \"pk299\" skipped: the set name is listed already");
    AnswerDigest problems;
    for (const std::string& line : problem_lines) problems.Add(line);
    // All problem lines in order, each with its NUL separator, so a changed wording, count or
    // order anywhere changes the value.
    EXPECT_EQ(problems.Value(), 2304192064u);
}

}  // namespace
}  // namespace arcsnd
