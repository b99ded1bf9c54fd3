// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_rescan.h"

#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

#include "audit_fixtures.h"
#include "catalogue/rom_audit.h"
#include "catalogue/rom_directories.h"
#include "platform/ticks.h"

using namespace audit_fixtures;

namespace {

// Six sets whose audits give OK, Problem, Missing, OK, Missing, OK; the
// catalogue starts from stale statuses so that every kind of change happens.
class RescanTest : public ::testing::Test {
protected:
    void SetUp() override {
        dirs_ = ResolveRomDirectories({"roms"}, app_.path().toStdString());
        std::filesystem::create_directory(dirs_[0]);
        const FakeRom rom = RomOf("a.bin", "a");
        engine_.games = {{.zip = "s0", .roms = {rom}}, {.zip = "s1", .roms = {rom}},
                         {.zip = "s2", .roms = {rom}}, {.zip = "s3", .roms = {rom}},
                         {.zip = "s4", .roms = {rom}}, {.zip = "s5"}};
        for (const char* ok : {"s0", "s3"}) {
            ASSERT_TRUE(WriteZip(JoinPath(dirs_[0], std::string(ok) + ".zip"), {{"x", "a"}}));
        }
        ASSERT_TRUE(WriteZip(JoinPath(dirs_[0], "s1.zip"), {{"a.bin", "b"}}));
        ASSERT_TRUE(WriteZip(JoinPath(dirs_[0], "s5.zip"), {{"readme.txt", "r"}}));
        catalogue_ = CatalogueOf(engine_);
        const RomStatus stale[] = {RomStatus::Missing, RomStatus::OK,      RomStatus::OK,
                                   RomStatus::OK,      RomStatus::Problem, RomStatus::OK};
        for (size_t i = 0; i < std::size(stale); ++i) catalogue_.games[i].Status = stale[i];
        catalogue_.AvailableCount = CountAvailable(catalogue_);
        Ticks::SetSourceForTesting([] { return 1000u; });  // time stands still
    }
    void TearDown() override { Ticks::SetSourceForTesting({}); }

    std::vector<RomStatus> Statuses() const {
        std::vector<RomStatus> statuses;
        for (const GameRecord& set : catalogue_.games) statuses.push_back(set.Status);
        return statuses;
    }

    QTemporaryDir app_;
    std::vector<std::string> dirs_;
    FakeEngine engine_;
    GameCatalogue catalogue_;
    std::atomic<bool> stop_{false};
    std::vector<RescanReport> reports_;
};

const std::vector<RomStatus> kAudited{RomStatus::OK, RomStatus::Problem, RomStatus::Missing,
                                      RomStatus::OK, RomStatus::Missing, RomStatus::OK};

TEST_F(RescanTest, ReportsBeforeEverySetWithoutThrottle) {
    const RescanOutcome outcome = RescanAllSets(
        catalogue_, engine_, dirs_, stop_, [&](const RescanReport& r) { reports_.push_back(r); },
        {.report_interval_ms = 0});

    EXPECT_EQ(6, outcome.audited);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(kAudited, Statuses());
    EXPECT_EQ(3, catalogue_.AvailableCount);
    ASSERT_EQ(7u, reports_.size());
    const double percents[] = {0.0, 20.0, 40.0, 60.0, 80.0, 100.0};
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, reports_[i].next_game);
        EXPECT_DOUBLE_EQ(percents[i], reports_[i].percent);
        EXPECT_EQ(i, reports_[i].audited);
    }
    // Each report carries the set audited just before it, with its change.
    const RescanReport& second = reports_[2];
    ASSERT_EQ(1u, second.results.size());
    EXPECT_EQ(1, second.results[0].game);
    EXPECT_EQ(RomStatus::OK, second.results[0].old_status);
    EXPECT_EQ(RomStatus::Problem, second.results[0].new_status);
    EXPECT_EQ(4, second.available);  // 4 stale, +1 for s0, -1 for s1
    EXPECT_EQ(-1, reports_.back().next_game);
    EXPECT_EQ(6, reports_.back().audited);
    EXPECT_EQ(3, reports_.back().available);
}

TEST_F(RescanTest, ThrottledReportsStillCarryEverySetOnce) {
    RescanAllSets(catalogue_, engine_, dirs_, stop_,
                  [&](const RescanReport& r) { reports_.push_back(r); });

    ASSERT_EQ(2u, reports_.size());  // the first set and the end, as no time passes
    EXPECT_TRUE(reports_[0].results.empty());
    ASSERT_EQ(6u, reports_[1].results.size());
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(i, reports_[1].results[i].game);
        EXPECT_EQ(kAudited[i], reports_[1].results[i].new_status);
    }
}

TEST_F(RescanTest, CancelStopsBeforeTheNextSetAndKeepsWhatWasDone) {
    const std::vector<RomStatus> before = Statuses();
    const RescanOutcome outcome =
        RescanAllSets(catalogue_, engine_, dirs_, stop_,
                      [&](const RescanReport& r) {
                          reports_.push_back(r);
                          if (r.next_game == 3)
                              stop_ = true;  // Cancel pressed while set 3 is shown
                      },
                      {.report_interval_ms = 0});

    EXPECT_EQ(3, outcome.audited);
    EXPECT_TRUE(outcome.stopped);
    const std::vector<RomStatus> expected{kAudited[0], kAudited[1], kAudited[2],
                                          before[3],   before[4],   before[5]};
    EXPECT_EQ(expected, Statuses());
    EXPECT_EQ(CountAvailable(catalogue_), catalogue_.AvailableCount);
    EXPECT_EQ(-1, reports_.back().next_game);
    EXPECT_EQ(3, reports_.back().audited);
    EXPECT_EQ(catalogue_.AvailableCount, reports_.back().available);
}

TEST_F(RescanTest, StopAlreadyRequestedAuditsNothing) {
    stop_ = true;
    const std::vector<RomStatus> before = Statuses();
    const RescanOutcome outcome = RescanAllSets(
        catalogue_, engine_, dirs_, stop_, [&](const RescanReport& r) { reports_.push_back(r); });
    EXPECT_EQ(0, outcome.audited);
    EXPECT_EQ(before, Statuses());
    ASSERT_EQ(1u, reports_.size());
    EXPECT_EQ(-1, reports_[0].next_game);
}

TEST(RescanPercent, OneDecimalProgressOfEachSet) {
    const struct {
        int32_t game, count;
        double percent;
    } cases[] = {
        {0, 1, 100.0}, {0, 2, 0.0}, {1, 2, 100.0}, {1, 4, 100.0 / 3.0}, {9999, 10000, 100.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_DOUBLE_EQ(c.percent, RescanPercent(c.game, c.count));
    }
}

}  // namespace
