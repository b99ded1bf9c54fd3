// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "dat_reader.h"
#include "dat_scanner.h"
#include "pack_catalogue.h"

namespace arcsnd {
namespace {

// Collect() empties this and returns a sink that appends to it; the clearing happens when the
// argument is evaluated, before ParseDat runs.
std::vector<std::string> problems;

DatProblemSink Collect() {
    problems.clear();
    return [](const std::string& line) { problems.push_back(line); };
}

TEST(DatReaderTest, ReadsGamesMachinesClonesAndTheirFiles) {
    const std::string dat = R"(<?xml version="1.0"?>
<!DOCTYPE datafile>
<datafile>
  <header><name>Packs</name><system>Nintendo Entertainment System</system></header>
  <game name="Mega Man 2">
    <description>Mega Man 2
      (NES)</description>
    <year>1988</year><manufacturer>Capcom &amp; co</manufacturer>
    <rom name="Mega Man 2.nsf" size="40000" crc="0A1B2C3D"/>
    <rom name="Mega Man 2.m3u" size="120"/>
  </game>
  <machine name="Rockman 2" cloneof="Mega Man 2">
    <description>Rockman 2</description>
    <system>Famicom</system><hardware>2A03, VRC6</hardware>
    <rom name="Rockman 2.nsf" size="40000" crc="1"/>
  </machine>
</datafile>)";
    const auto games = ParseDat(dat, "dats/packs.dat", Collect());
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].name, "Mega Man 2");
    EXPECT_EQ(games[0].description, "Mega Man 2 (NES)");
    EXPECT_EQ(games[0].manufacturer, "Capcom & co");
    EXPECT_EQ(games[0].system, "Nintendo Entertainment System");  // from the header
    EXPECT_EQ(games[0].line, 5);
    ASSERT_EQ(games[0].roms.size(), 2u);
    // The CRC is read as hex; "1" in the second game gives the value 1, and the m3u without a crc
    // attribute has crc_known false.
    EXPECT_EQ(games[0].roms[0].listed_crc, 0x0A1B2C3Du);
    EXPECT_TRUE(games[0].roms[0].crc_known);
    EXPECT_FALSE(games[0].roms[1].crc_known);
    EXPECT_EQ(games[1].cloneof, "Mega Man 2");
    EXPECT_EQ(games[1].system, "Famicom");
    EXPECT_EQ(games[1].hardware, "2A03, VRC6");
    EXPECT_EQ(games[1].roms[0].listed_crc, 1u);
}

TEST(DatReaderTest, UnusableGamesAreSkippedWithFileLineAndReason) {
    const std::string good = "<game name=\"good\"><rom name=\"a.vgm\" size=\"10\"/></game>\n";
    const struct {
        const char* game;
        const char* reason;
    } cases[] = {
        {"<game><rom name=\"a.vgm\" size=\"1\"/></game>", "no name"},
        {"<game name=\"a/b\"><rom name=\"a.vgm\" size=\"1\"/></game>", "not a plain file name"},
        {"<game name=\"..\"><rom name=\"a.vgm\" size=\"1\"/></game>", "not a plain file name"},
        {"<game name=\"x&#9;y\"><rom name=\"a.vgm\" size=\"1\"/></game>", "not a plain file name"},
        {"<game name=\"c\" cloneof=\"../p\"><rom name=\"a.vgm\" size=\"1\"/></game>", "cloneof"},
        {"<game name=\"c\"><rom name=\"a.vgm\" size=\"1\" crc=\"xyz\"/></game>", "bad CRC \"xyz\""},
        {"<game name=\"c\"><rom name=\"a.vgm\" size=\"1\" crc=\"123456789\"/></game>", "bad CRC"},
        {"<game name=\"c\"><rom name=\"a.vgm\"/></game>", "bad size"},
        {"<game name=\"c\"><rom name=\"a.vgm\" size=\"-1\"/></game>", "bad size \"-1\""},
        {"<game name=\"c\"><rom size=\"1\"/></game>", "without a usable name"},
        {"<game name=\"c\"><rom name=\"notes.txt\" size=\"1\"/></game>", "no music file"},
    };
    for (const auto& c : cases) {
        const std::string dat = std::string("<datafile>\n") + c.game + "\n" + good + "</datafile>";
        const auto games = ParseDat(dat, "dats/bad.dat", Collect());
        ASSERT_EQ(games.size(), 1u) << c.game;
        EXPECT_EQ(games[0].name, "good");
        ASSERT_EQ(problems.size(), 1u) << c.game;
        // rfind(prefix, 0) == 0 checks that the line starts with prefix.
        EXPECT_EQ(problems[0].rfind("dats/bad.dat:2: ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.reason), std::string::npos) << problems[0];
    }
}

TEST(DatReaderTest, UnreadableFilesGiveOneLineAndNoGames) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<datafile>\n<game name=\"a\">\n<rom name=\"a.vgm\" size=\"1\">\n</datafile>",
         "dats/x.dat:4: skipped: broken XML"},
        {"", "dats/x.dat:1: skipped: broken XML"},
        {"<mame><game name=\"a\"/></mame>", "dats/x.dat:1: skipped: not a Logiqx DAT"},
        {"\xFF\xFE<\0d\0", "dats/x.dat:1: skipped"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ParseDat(c.text, "dats/x.dat", Collect()).empty()) << c.text;
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << problems[0];
    }
}

// DATs in the plain form the one-pass scanner reads: each must read exactly
// as the full XML parser reads it (a processing instruction before the root
// sends the same file to the parser).
const char* const kPlainDats[] = {
    // The header after the games, a second description after an empty one,
    // text split by a comment and by a child element, CR LF and entities.
    "<?xml version='1.0' encoding='utf-8'?>\r\n<datafile>\r\n"
    "<game name='a &amp; b' cloneof = \"c\"><description>  </description>"
    "<description>One\r\n<!-- x -->Two</description><year><i>1</i>99</year>"
    "<rom name=\"x &lt;1&gt;.vgm\" size=\"10\" crc=\"00000000\"/>\r\n"
    "<rom name=\"&quot;y&apos;.nsf\" size=\"0012\" crc=\"ABCDEF01\" crc=\"1\"/></game>\r\n"
    "<machine name=\"c\"><rom name=\"c.spc\" size=\"1\"/><unknown><deep a=\"1\"/></unknown>"
    "loose text</machine>\r\n"
    "<header><system>Late &amp; Header</system></header><header><system>Second</system></header>"
    "<game/><game name=\"bad\"><rom name=\"b.vgm\" size=\"x\"/></game>\r\n"
    "</datafile>\r\n<!-- trailer -->\r\n",
    // Doctype, comments before the root, an empty root.
    "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" \"x.dtd\">\n"
    "<!-- made by hand -->\n<datafile/>",
    "<datafile version=\"1\">\n<header><system>Only</system></header>\n"
    "<game name=\"s\">\n<system>Own</system><rom name=\"s.gbs\" size=\"4\"/>\n</game>\n"
    "<game name=\"t\">\n<rom name=\"t.gbs\" size=\"4\"/>\n</game>\n</datafile>",
};

// Flattens games, their roms and the global problems into one text, so two reads compare with one
// EXPECT_EQ; ParseDat has finished before this runs, so the problems are that read's.
std::string Described(const std::vector<DatGame>& games) {
    std::string text;
    for (const DatGame& game : games) {
        text += game.name + "|" + game.description + "|" + game.year + "|" + game.manufacturer +
                "|" + game.cloneof + "|" + game.system + "|" + game.hardware + "|" +
                std::to_string(game.line) + "\n";
        for (const RomImage& rom : game.roms) {
            text += "  " + rom.name + "|" + std::to_string(rom.size) + "|" +
                    std::to_string(rom.listed_crc) + "|" + std::to_string(rom.crc_known) + "\n";
        }
    }
    for (const std::string& line : problems) text += line + "\n";
    return text;
}

TEST(DatReaderTest, PlainDatsReadAsTheXmlParserReadsThem) {
    for (const char* dat : kPlainDats) {
        SCOPED_TRACE(dat);
        DatScanner scanner(dat);
        std::string_view header_system;
        // Without this, both reads could take the parser's path and the comparison would prove
        // nothing.
        EXPECT_TRUE(scanner.Scan([](const DatElement&) {}, header_system));
        const std::string plain = Described(ParseDat(dat, "dats/p.dat", Collect()));
        std::string parsed_whole = dat;
        // The instruction adds no newline, so line numbers in problem lines agree between the two
        // reads.
        parsed_whole.insert(parsed_whole.find("<datafile"), "<?tool?>");
        EXPECT_EQ(Described(ParseDat(parsed_whole, "dats/p.dat", Collect())), plain);
    }
    const auto games = ParseDat(kPlainDats[0], "dats/p.dat", Collect());
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].name, "a & b");
    // Of "One", a comment and "Two", only "One" is kept; the empty first description does not win,
    // and of the year's text only what follows <i>1</i> counts.
    EXPECT_EQ(games[0].description, "One");
    EXPECT_EQ(games[0].year, "99");
    // A header after the games still gives the system, and of two headers the first counts.
    EXPECT_EQ(games[0].system, "Late & Header");
    EXPECT_EQ(games[0].roms[1].name, "\"y'.nsf");
    // Of the two crc attributes the first is the one read.
    EXPECT_EQ(games[0].roms[1].listed_crc, 0xABCDEF01u);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "dats/p.dat:7: a game skipped: no name");
}

// Damaged copies of a plain DAT: whatever the scanner makes of each, the
// XML parser makes the same (or the scanner leaves it to the parser).
TEST(DatReaderTest, DamagedDatsReadAsTheXmlParserReadsThem) {
    const std::string dat = kPlainDats[0];
    const size_t root = dat.find("<datafile");
    const std::string_view marks = "<>&\"'\r\n\t/=! -?;:a#[]";
    uint32_t seed = 1;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    // 3000 damaged copies, each with 1 to 3 edits; the fixed seed gives the same copies every run,
    // and the ASSERT stops at the first mismatch and prints it.
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = dat;
        for (uint32_t change = 0, changes = 1 + next(3); change < changes; ++change) {
            // Edits fall from root + 1 on, so the prolog and the root's "<" stay put and
            // "<?tool?>" still goes right before the root; the size is read again each time, since
            // inserts and erases change it.
            const size_t at = root + 1 + next(static_cast<uint32_t>(damaged.size() - root - 1));
            const char mark = marks[next(static_cast<uint32_t>(marks.size()))];
            switch (next(3)) {
                case 0:
                    damaged[at] = mark;
                    break;
                case 1:
                    damaged.insert(at, 1, mark);
                    break;
                default:
                    damaged.erase(at, 1);
                    break;
            }
        }
        const std::string plain = Described(ParseDat(damaged, "dats/d.dat", Collect()));
        std::string parsed_whole = damaged;
        parsed_whole.insert(root, "<?tool?>");
        ASSERT_EQ(Described(ParseDat(parsed_whole, "dats/d.dat", Collect())), plain) << damaged;
    }
}

// Big DATs are read in two halves at once: the same games, problems and
// header as the XML parser reads, also when the middle of the file falls in
// a comment that holds a game.
TEST(DatReaderTest, BigDatsReadInHalvesAsTheXmlParserReadsThem) {
    std::vector<std::string> games;
    size_t bytes = 0;
    // 32000 games: two of three clone g0, three of four have their own system, and i % 1000 == 7
    // names a ".txt" file, a game without music; the digits of n are all valid hex, so n also
    // passes as a CRC.
    for (int i = 0; i < 32000; ++i) {
        const std::string n = std::to_string(i);
        games.push_back("<game name=\"g" + n + "\"" + (i % 3 ? " cloneof=\"g0\"" : "") +
                        "><description>Game &amp; " + n + "</description>" +
                        (i % 4 ? "<system>Own</system>" : "") + "<rom name=\"" + n +
                        (i % 1000 == 7 ? ".txt" : ".vgm") + "\" size=\"" + n + "\" crc=\"" + n +
                        "\"/></game>\r\n");
        bytes += games.back().size();
    }
    // The games up to about `part` of the bytes, and the rest.
    auto split = [&games, bytes](double part) {
        std::string before;
        std::string after;
        for (const std::string& game : games) {
            (before.size() < bytes * part ? before : after) += game;
        }
        return std::make_pair(before, after);
    };
    const std::string header = "<header><system>Header</system></header>\r\n";
    // A comment of at least 20000 bytes filled with game-like text; only a reader that misses its
    // start would report games named "hidden".
    std::string hidden_games = "<!-- ";
    while (hidden_games.size() < 20000) {
        hidden_games += "<game name=\"hidden\"><rom name=\"h.vgm\" size=\"1\"/></game>\r\n";
    }
    hidden_games += "-->";
    const auto [first_quarter, last_quarters] = split(0.25);
    const auto [first_half, last_half] = split(0.5);
    const std::string dats[] = {
        // The header in the second half.
        "<datafile>\r\n" + first_quarter + last_quarters + header + first_quarter + "</datafile>",
        // The middle in a comment: read whole.
        "<datafile>\r\n" + first_half + hidden_games + last_half + "</datafile>",
    };
    for (const std::string& dat : dats) {
        // Guards that each input really is over 4 MiB (4 << 20), so a change to the generator
        // cannot shrink it unnoticed.
        ASSERT_GT(dat.size(), size_t{4} << 20);
        const std::string plain = Described(ParseDat(dat, "dats/big.dat", Collect()));
        // The ".txt" games give these lines, at least 32 per copy.
        EXPECT_GT(problems.size(), 10u);
        std::string parsed_whole = dat;
        // Both inputs start with "<datafile", so the instruction goes right before the root.
        parsed_whole.insert(0, "<?tool?>");
        EXPECT_EQ(Described(ParseDat(parsed_whole, "dats/big.dat", Collect())), plain);
    }
}

// Anything else goes to the full parser, which reads it or names the fault.
TEST(DatReaderTest, TheScannerLeavesOtherFormsToTheXmlParser) {
    // Each must be refused by Scan: a byte order mark, another encoding, a character reference,
    // CDATA, a raw tab in a value, an instruction inside the root, a wrong close, an unknown
    // entity, an internal DTD subset, two roots, an open root, and another root.
    const char* const others[] = {
        "\xEF\xBB\xBF<datafile/>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><datafile/>",
        "<datafile><game name=\"x&#9;y\"/></datafile>",
        "<datafile><game name=\"x\"><description><![CDATA[a]]></description></game></datafile>",
        "<datafile><game name=\"a\tb\"/></datafile>",
        "<datafile><game name=\"a\" /><?pi?></datafile>",
        "<datafile><game name=\"a\"></machine></datafile>",
        "<datafile><game name=\"a\">&nbsp;</game></datafile>",
        "<!DOCTYPE datafile [<!ENTITY a \"b\">]><datafile/>",
        "<datafile/><datafile/>",
        "<datafile>",
        "<mame/>",
    };
    for (const char* dat : others) {
        DatScanner scanner(dat);
        std::string_view header_system;
        EXPECT_FALSE(scanner.Scan([](const DatElement&) {}, header_system)) << dat;
    }
}

// One pack file of size 100 with the listed CRC 0x1234; the asserts read that CRC back from
// pack_files.
DatGame Pack(const std::string& name, const std::string& system, const std::string& rom) {
    DatGame game;
    game.name = name;
    game.system = system;
    RomImage file;
    file.name = rom;
    file.size = 100;
    file.role = ImageRole::PackFile;
    file.listed_crc = 0x1234;
    game.roms.push_back(file);
    return game;
}

// Two games and 36 boards stand for the catalogue before the DATs; the asserts show Add appends to
// these vectors in place.
TEST(PackCatalogueTest, BoardsDuplicatesAndTheGameLimit) {
    std::vector<GameSpec> games(2);
    games[0].set_name = "alphsqd";
    games[1].set_name = "other";
    std::vector<BoardInfo> boards(36);
    PackGameCollector collector(games, boards, Collect());
    // "alphsqd" repeats a game already there and is skipped, leaving md1, nes1 and md2 as games 2
    // to 4.
    collector.Add({Pack("md1", "Sega Mega Drive", "a.vgz"), Pack("nes1", "", "b.nsf"),
                   Pack("alphsqd", "", "c.vgm"), Pack("md2", "Sega Mega Drive", "d.vgm")},
                  "dats/a.dat");
    // md1 again, now from another DAT, is skipped; vrc6 becomes game 5.
    collector.Add({Pack("md1", "", "e.vgm"), Pack("vrc6", "", "f.nsf")}, "dats/b.dat");

    ASSERT_EQ(games.size(), 6u);
    EXPECT_EQ(games[2].set_name, "md1");
    EXPECT_TRUE(games[2].music_pack);
    EXPECT_EQ(games[2].default_song, 1);
    EXPECT_EQ(games[2].pack_files.at(0).listed_crc, 0x1234u);
    // Boards follow the demo boards, one per system and hardware.
    EXPECT_EQ(games[2].board, 36);
    EXPECT_EQ(games[3].board, 37);
    EXPECT_EQ(games[4].board, 36);
    EXPECT_EQ(games[5].board, 37);
    ASSERT_EQ(boards.size(), 38u);
    EXPECT_EQ(boards[37].system, "Nintendo Entertainment System");
    EXPECT_EQ(boards[37].hardware, "2A03");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("\"alphsqd\" skipped: the set name is listed already"),
              std::string::npos);
    // The line names b.dat, the file given to the second Add.
    EXPECT_EQ(problems[1].rfind("dats/b.dat:0: game \"md1\"", 0), 0u) << problems[1];

    // At the limit the rest of a DAT is skipped with one line.
    games.resize(kMaxCatalogueGames - 1);
    for (size_t i = 6; i < games.size(); ++i) games[i].set_name = "g" + std::to_string(i);
    // A fresh Collect() empties problems, so the count below is only this Add's lines: "last"
    // fills the slot and the two after it make one line.
    PackGameCollector full(games, boards, Collect());
    full.Add({Pack("last", "", "a.vgm"), Pack("over1", "", "b.vgm"), Pack("over2", "", "c.vgm")},
             "dats/c.dat");
    EXPECT_EQ(games.size(), static_cast<size_t>(kMaxCatalogueGames));
    EXPECT_EQ(games.back().set_name, "last");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("2 games from here on skipped: more than 65536 games in all"),
              std::string::npos);
}

}  // namespace
}  // namespace arcsnd
