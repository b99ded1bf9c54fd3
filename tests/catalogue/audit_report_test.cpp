// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/audit_report.h"

#include <QTemporaryDir>

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "audit_fixtures.h"
#include "catalogue/rom_directories.h"
#include "dat_reader.h"

using namespace audit_fixtures;

namespace {

const std::string kTheme = "theme tune";
const std::string kVoice = "voice samples";
const std::string kShared = "shared by the clone";
const std::string kCloneTune = "the clone's own tune";

// A ROM library with each kind of problem, one set each, audited in the
// order of the games.
class AuditReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.isValid());
        dirs_ = {app_.path().toStdString()};
        engine_.games = {
            {.zip = "good", .desc = "Good Game", .roms = {RomOf("good.vgm", kTheme)}},
            // Neither zip: every file is missing; one is matched by name only.
            {.zip = "lost",
             .desc = "Lost Caf\xC3\xA9",
             .roms = {RomOf("lost.vgm", kTheme), FakeRom{"nodump.bin", 0, 16}}},
            {.zip = "damaged",
             .desc = "Damaged",
             .roms = {RomOf("theme.vgm", kTheme), RomOf("voice.bin", kVoice)}},
            {.zip = "base", .desc = "Base", .roms = {RomOf("shared.vgm", kShared)}},
            {.zip = "clone",
             .desc = "Clone",
             .parent = "base",
             .roms = {RomOf("clone.vgm", kCloneTune), RomOf("shared.vgm", kShared),
                      RomOf("extra.nsf", kVoice)},
             .clone = true},
            {.zip = "broken", .desc = "Broken", .roms = {RomOf("broken.vgm", kTheme)}},
            // Names that must be escaped in XML.
            {.zip = "tom&jerry",
             .desc = "Tom & Jerry <\"Deluxe\">",
             .roms = {RomOf("it's <1>.vgm", kTheme)}},
        };
        catalogue_ = CatalogueOf(engine_);
        for (size_t i = 0; i < engine_.games.size(); ++i) {
            catalogue_.games[i].Desc = engine_.games[i].desc;
        }
        Zip("good", {{"good.vgm", kTheme}});
        Zip("damaged", {{"theme.vgm", "not the theme"}, {"voice.bin", kVoice}});
        Zip("base", {{"shared.vgm", kShared}});
        Zip("clone", {{"clone.vgm", kCloneTune}});
        WriteBytes(JoinPath(dirs_[0], "broken.zip"), "PK\x03\x04 and nothing a reader could use");
    }

    void Zip(const std::string& set, const ZipContents& entries) {
        ASSERT_TRUE(WriteZip(JoinPath(dirs_[0], set + ".zip"), entries));
    }

    AuditFindings AuditAll() {
        std::vector<int32_t> games(catalogue_.games.size());
        for (size_t i = 0; i < games.size(); ++i) games[i] = static_cast<int32_t>(i);
        return AuditListedSets(catalogue_, engine_, dirs_, games, Language::EN);
    }

    static std::vector<std::string> ProblemLines(const std::string& report) {
        std::vector<std::string> lines;
        std::istringstream in(report);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] != '#') lines.push_back(line);
        }
        return lines;
    }

    QTemporaryDir app_;
    std::vector<std::string> dirs_;
    FakeEngine engine_;
    GameCatalogue catalogue_;
};

std::string Hex(uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

TEST_F(AuditReportTest, OneLinePerProblemWithSetFileAndWhatIsWrong) {
    const AuditFindings findings = AuditAll();
    EXPECT_EQ(7, findings.audited_sets);
    const std::string report = AuditReportText(findings, "2026-12-16 01:50");
    const std::vector<std::string> expected{
        "lost\tlost.vgm\tmissing",
        "lost\tnodump.bin\tmissing",
        "damaged\ttheme.vgm\twrong CRC: found " + Hex(Crc32("not the theme")) + ", expected " +
            Hex(Crc32(kTheme)),
        "clone\tshared.vgm\tfound only in the parent",
        "clone\textra.nsf\tmissing",
        "broken\tbroken.zip\tunreadable zip",
        "broken\tbroken.vgm\tmissing",
        "tom&jerry\tit's <1>.vgm\tmissing",
    };
    EXPECT_EQ(expected, ProblemLines(report));
    EXPECT_NE(std::string::npos, report.find("# Wicket audit report, 2026-12-16 01:50\n"));
    EXPECT_NE(std::string::npos, report.find("7 sets audited, 5 with problems, 8 problems"));

    // The audit is the detailed one: the statuses follow it.
    EXPECT_EQ(RomStatus::OK, catalogue_.games[0].Status);
    EXPECT_EQ(RomStatus::Missing, catalogue_.games[1].Status);
    EXPECT_EQ(RomStatus::Problem, catalogue_.games[2].Status);
    EXPECT_EQ(2, catalogue_.AvailableCount);  // good and base
}

TEST_F(AuditReportTest, TheFixdatReadBackByTheEngineHoldsExactlyTheMissingAndWrongFiles) {
    const std::string xml =
        FixdatXml(AuditAll(), "Wicket fixdat", "Missing & wrong files <2026-12-16>");
    EXPECT_NE(std::string::npos,
              xml.find("<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\""));
    std::vector<std::string> problems;
    const std::vector<arcsnd::DatGame> games = arcsnd::ParseDat(
        xml, "fixdat", [&problems](const std::string& line) { problems.push_back(line); });
    EXPECT_EQ(std::vector<std::string>{}, problems);

    struct Rom {
        std::string name;
        uint32_t size;
        uint32_t crc;
        bool crc_known;
        bool operator==(const Rom&) const = default;
    };
    std::vector<std::pair<std::string, std::vector<Rom>>> read;
    for (const arcsnd::DatGame& game : games) {
        std::vector<Rom> roms;
        for (const arcsnd::RomImage& rom : game.roms) {
            roms.push_back({rom.name, rom.size, rom.listed_crc, rom.crc_known});
        }
        read.emplace_back(game.name, std::move(roms));
    }
    const auto rom = [](const std::string& name, const std::string& contents) {
        return Rom{name, static_cast<uint32_t>(contents.size()), Crc32(contents), true};
    };
    const std::vector<std::pair<std::string, std::vector<Rom>>> expected{
        {"lost", {rom("lost.vgm", kTheme), Rom{"nodump.bin", 16, 0, false}}},
        {"damaged", {rom("theme.vgm", kTheme)}},
        {"clone", {rom("extra.nsf", kVoice)}},
        {"broken", {rom("broken.vgm", kTheme)}},
        {"tom&jerry", {rom("it's <1>.vgm", kTheme)}},
    };
    EXPECT_EQ(expected, read);
    ASSERT_EQ(5u, games.size());
    EXPECT_EQ("Lost Caf\xC3\xA9", games[0].description);
    EXPECT_EQ("Tom & Jerry <\"Deluxe\">", games[4].description);
}

TEST_F(AuditReportTest, AStoppedAuditKeepsTheSetsAuditedSoFar) {
    std::vector<int32_t> games{1, 2, 0};
    const AuditFindings findings = AuditListedSets(catalogue_, engine_, dirs_, games, Language::EN,
                                                   [](int32_t audited) { return audited < 1; });
    EXPECT_EQ(1, findings.audited_sets);
    ASSERT_EQ(1u, findings.sets.size());
    EXPECT_EQ("lost", findings.sets[0].set_name);
}

TEST(AuditReport, AFixdatWithoutProblemsIsAnEmptyDat) {
    AuditFindings findings;
    findings.audited_sets = 3;
    AuditProblem in_parent;
    in_parent.kind = AuditProblemKind::OnlyInParent;
    in_parent.file = "a.vgm";
    findings.sets.push_back({"base", "Base", {in_parent}});
    const std::string xml = FixdatXml(findings, "n", "d");
    EXPECT_EQ(std::string::npos, xml.find("<game"));
    EXPECT_NE(std::string::npos, xml.find("</datafile>"));
}

}  // namespace
