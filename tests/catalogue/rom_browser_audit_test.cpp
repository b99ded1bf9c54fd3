// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "audit_window_library.h"
#include "catalogue/rom_audit.h"
#include "catalogue/rom_browser_window.h"
#include "catalogue/rom_info_window.h"
#include "catalogue/rom_list_model.h"
#include "catalogue/status_cache.h"
#include "catalogue/zip_cache.h"
#include "find_widget.h"
#include "platform/message_boxes.h"
#include "platform/ticks.h"

using namespace audit_fixtures;

namespace {

// Short names for the three statuses, so the case tables and expected vectors below stay on one
// line.
constexpr RomStatus kMissing = RomStatus::Missing;
constexpr RomStatus kOK = RomStatus::OK;
constexpr RomStatus kProblem = RomStatus::Problem;

// s0: its file under another name (OK); s1: its file's name with another CRC
// (problem); s2: no zip (missing); s3: a clone of s0 without a zip of its own,
// complete through the parent (OK). Without a cache, the quick scan finds a
// zip for s0, s1 and s3.
class BrowserAudit : public ::testing::Test {
protected:
    // s0.zip holds the right data under the name other.bin, and s1.zip holds b.bin with other
    // bytes, which gives the OK and problem sets the class comment names; s2.zip is never written.
    void SetUp() override {
        ASSERT_TRUE(WriteZip(library_.RomPath("s0.zip"), {{"other.bin", "a"}}));
        ASSERT_TRUE(WriteZip(library_.RomPath("s1.zip"), {{"b.bin", "not b"}}));
        // Boxes recorded earlier are taken and dropped here, so each test's own checks see only
        // the boxes it caused.
        MessageBoxes::TakeRecorded();
    }
    void TearDown() override {
        // The empty source undoes the fake clock that WatchRescan installs, so a later test reads
        // real ticks again.
        Ticks::SetSourceForTesting({});
        MessageBoxes::TakeRecorded();
    }

    static std::vector<FakeGame> Games() {
        // s3 reuses the very same rom as s0, which is what lets its parent's zip complete it.
        const FakeRom a = RomOf("a.bin", "a");
        return {{.zip = "s0", .roms = {a}},
                {.zip = "s1", .roms = {RomOf("b.bin", "b")}},
                {.zip = "s2", .roms = {RomOf("c.bin", "c")}},
                {.zip = "s3", .parent = "s0", .roms = {a}, .clone = true}};
    }

    RomBrowserWindow* Create() { return new RomBrowserWindow(library_.program, &library_.owner); }

    // Waiting for the window to be exposed lets the test's mouse clicks reach widgets that are
    // really on screen.
    RomBrowserWindow* CreateShown() {
        RomBrowserWindow* form = Create();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }

    static QString Text(QWidget& form, const char* label) {
        return Find<QLabel>(form, label)->text();
    }

    static void Click(QWidget& form, const char* button) {
        QTest::mouseClick(Find<QPushButton>(form, button), Qt::LeftButton);
    }

    // Clicks "&Rescan" and lets the window's events run until the rescan, which
    // reads the zips on worker threads, has ended.
    static void RescanAndWait(RomBrowserWindow& form) {
        Click(form, "rescan_button_");
        QElapsedTimer waited;
        waited.start();
        // The loop polls ScanRunning while events run, including those the worker threads post;
        // each wait is capped at 10 ms so the flag is checked often, and the 10 s limit keeps a
        // scan that never ends from blocking the test run.
        while (form.ScanRunning() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            10);
        }
        EXPECT_FALSE(form.ScanRunning()) << "the rescan ends";
    }

    // Clicks row `row`; the rows are in set name order.
    void SelectRow(RomBrowserWindow& form, int row) {
        QTableView* list = Find<QTableView>(form, "game_table_");
        // Column 1 is clicked, at the centre of the cell in viewport coordinates, where the table
        // takes its mouse events.
        const QModelIndex index = list->model()->index(row, 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    std::string Cache() const { return ReadBytes(library_.app.AppDir() + kStatusCacheFileName); }

    // What the rescan showed between sets, seen from the tick counter it reads
    // after each report, with time moving 100 ms a read so that every set reports.
    struct Seen {
        // The scan label's text at each new set, in the order the sets appeared.
        std::vector<QString> progress;
        // Each distinct set name the audit label showed, recorded once even when several ticks are
        // read while it shows.
        std::vector<QString> sets;
        // Both flags are or-ed over every report, so a single moment with the button enabled is
        // enough to set them.
        bool rescan_enabled = false;
        bool ok_enabled = false;
        // The bar's maximum as seen at the last report.
        int progress_max = 0;
    };
    void WatchRescan(RomBrowserWindow& form, Seen& seen, std::function<void()> between_sets = {}) {
        auto* panel1 = Find<QLabel>(form, "scan_status_label_");
        auto* panel2 = Find<QLabel>(form, "audit_status_label_");
        auto* rescan = Find<QPushButton>(form, "rescan_button_");
        auto* ok = Find<QPushButton>(form, "ok_button_");
        auto* bar = Find<QProgressBar>(form, "progress_bar_");
        // The fake clock replaces the tick source; on each read it checks whether the audit label
        // shows a set not yet recorded, records both panels and both buttons, calls between_sets
        // with that set already at the back of seen.sets, and returns a time 100 ms past the last
        // one.
        Ticks::SetSourceForTesting([=, &seen, now = 0u]() mutable {
            // An empty label is skipped, so reads before the first set or after the panels are
            // cleared add nothing.
            if (!panel2->text().isEmpty() &&
                (seen.sets.empty() || seen.sets.back() != panel2->text())) {
                seen.progress.push_back(panel1->text());
                seen.sets.push_back(panel2->text());
                seen.rescan_enabled |= rescan->isEnabled();
                seen.ok_enabled |= ok->isEnabled();
                seen.progress_max = bar->maximum();
                if (between_sets) between_sets();
            }
            return now += 100;
        });
    }

    // The member is built from Games before SetUp runs, so SetUp can write zips into its folders.
    AuditProgram library_{Games()};
};

TEST_F(BrowserAudit, CreationTakesStatusesFromTheCacheOrLooksForZips) {
    struct Case {
        const char* name;
        std::optional<std::string> cache;
        std::vector<RomStatus> statuses;
        const char* available;
    };
    // In the second case s0:=2 gives a problem, s2:=1 OK, s3:=7 is no known value and counts as
    // missing, s1 has no line and is missing, and zz names no set; only s2 is then available,
    // hence 1.
    const Case cases[] = {
        {"no cache: any zip, own or parent's, counts",
         std::nullopt,
         {kOK, kOK, kMissing, kOK},
         "3"},
        {"cache, with a line for an unknown set and a bad value",
         "// Rom Status for Wicket\r\n\r\ns0:=2\ns2:=1\r\nzz:=1\r\ns3:=7\r\n",
         {kProblem, kMissing, kOK, kMissing},
         "1"},
        {"empty cache: every set missing", "", {kMissing, kMissing, kMissing, kMissing}, "0"},
    };
    // Only s1 gets a list file, so every case can check that list marks are read whatever the
    // cache holds.
    library_.app.Write("lists/en/s1.lst", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's cache is removed so the no-cache case really finds none.
        std::filesystem::remove(library_.app.AppDir() + kStatusCacheFileName);
        if (c.cache) library_.app.Write(kStatusCacheFileName, *c.cache);
        // Every status is set to OK before each window is made, so a status the window fails to
        // set would show as OK in the expectations.
        for (GameRecord& set : library_.program.catalogue.games) set.Status = kOK;

        RomBrowserWindow* form = Create();
        EXPECT_EQ(c.statuses, library_.Statuses());
        // The stored count must agree with one counted afresh from the statuses.
        EXPECT_EQ(CountAvailable(library_.program.catalogue),
                  library_.program.catalogue.AvailableCount);
        EXPECT_EQ(QString(c.available), Text(*form, "available_label_"));
        EXPECT_TRUE(library_.program.catalogue.games[1].HasList);
        EXPECT_FALSE(library_.program.catalogue.games[0].HasList);
        delete form;
    }
    // Neither the unknown set nor the bad value is reported in a message box.
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
}

TEST_F(BrowserAudit, RescanAuditsEverySetShowingProgressThenLeavesTheRescanState) {
    RomBrowserWindow* form = CreateShown();
    SelectRow(*form, 2);  // s2, missing
    // The list file is written after the window was made, so only a rescan that reads the marks
    // again can see it.
    library_.app.Write("lists/en/s2.lst", "");
    Seen seen;
    WatchRescan(*form, seen);

    RescanAndWait(*form);

    // The full audit finds that s1's b.bin has the wrong data, so s1 turns from OK under the quick
    // scan to problem and the count falls from 3 to 2.
    EXPECT_EQ((std::vector<RomStatus>{kOK, kProblem, kMissing, kOK}), library_.Statuses());
    EXPECT_EQ(2, library_.program.catalogue.AvailableCount);
    EXPECT_EQ(QString("2"), Text(*form, "available_label_"));
    EXPECT_TRUE(library_.program.catalogue.games[2].HasList) << "list marks are read again";
    EXPECT_EQ((std::vector<QString>{"s0", "s1", "s2", "s3"}), seen.sets);
    // Each report shows the set's position over the count less one: for four sets 0/3, 1/3, 2/3
    // and 3/3, that is 0.0, 33.3, 66.7 and 100.0 %.
    EXPECT_EQ((std::vector<QString>{"Auditing ROMs : 0.0 %", "Auditing ROMs : 33.3 %",
                                    "Auditing ROMs : 66.7 %", "Auditing ROMs : 100.0 %"}),
              seen.progress);
    EXPECT_FALSE(seen.rescan_enabled);
    EXPECT_FALSE(seen.ok_enabled);
    // The bar's maximum is the number of sets, 4.
    EXPECT_EQ(4, seen.progress_max);

    // Left: panels cleared, bar back to 0, buttons back, "OK" by the focus row.
    EXPECT_EQ(QString(), Text(*form, "scan_status_label_"));
    EXPECT_EQ(QString(), Text(*form, "audit_status_label_"));
    EXPECT_EQ(0, Find<QProgressBar>(*form, "progress_bar_")->value());
    EXPECT_TRUE(Find<QPushButton>(*form, "rescan_button_")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(*form, "options_button_")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(*form, "audit_button_")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(*form, "ok_button_")->isEnabled());
    // Row 2, s2, is still the focus row and missing, so OK stays off until the OK set s3 is
    // clicked.
    SelectRow(*form, 3);
    EXPECT_TRUE(Find<QPushButton>(*form, "ok_button_")->isEnabled());
    // No busy cursor is left over once the rescan ends.
    EXPECT_FALSE(QGuiApplication::overrideCursor());

    // The same again with one set, in a locale with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    AuditProgram single({{.zip = "s0", .roms = {RomOf("a.bin", "a")}}});
    auto* alone = new RomBrowserWindow(single.program, &single.owner);
    alone->show();
    Seen seen_alone;
    WatchRescan(*alone, seen_alone);
    RescanAndWait(*alone);
    QLocale::setDefault(QLocale::c());
    // With a single set the only report is already 100 %, and its decimal separator follows the
    // default locale.
    EXPECT_EQ((std::vector<QString>{"Auditing ROMs : 100,0 %"}), seen_alone.progress);
}

TEST_F(BrowserAudit, CancelStopsBeforeTheNextSetAndKeepsWhatWasAudited) {
    // The cache marks only s2 as OK, so s2 turns missing when it is audited, while s3, never
    // audited, keeps its cached missing.
    library_.app.Write(kStatusCacheFileName, "s0:=0\r\ns1:=0\r\ns2:=1\r\ns3:=0\r\n");
    // 77 is no index of the four sets, so the -1 checked later can only come from Cancel.
    library_.program.state.GameIndex = 77;
    RomBrowserWindow* form = CreateShown();
    QPushButton* cancel = Find<QPushButton>(*form, "cancel_button_");
    Seen seen;
    // While s2 is audited the user clicks "Cancel"; the click arrives with the
    // next round of events, before s3.
    WatchRescan(*form, seen, [&] {
        if (seen.sets.back() != "s2") return;
        // The click is posted with a zero timer rather than made at once, so it is delivered in a
        // later round of events, while the rescan is between sets.
        QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
    });

    RescanAndWait(*form);

    EXPECT_EQ((std::vector<QString>{"s0", "s1", "s2", "s3"}), seen.sets)
        << "s3 is announced, then the rescan stops";
    // s0 to s2 carry their audited statuses and s3 keeps the missing from the cache, so only s0 is
    // available.
    EXPECT_EQ((std::vector<RomStatus>{kOK, kProblem, kMissing, kMissing}), library_.Statuses());
    EXPECT_EQ(1, library_.program.catalogue.AvailableCount);
    EXPECT_EQ(QString("1"), Text(*form, "available_label_"));
    EXPECT_TRUE(form->isVisible()) << "Cancel stops the rescan, not the window";
    // Cancel during a rescan still clears the chosen game to -1.
    EXPECT_EQ(-1, library_.program.state.GameIndex);
    EXPECT_TRUE(Find<QPushButton>(*form, "rescan_button_")->isEnabled());
    EXPECT_EQ(QString(), Text(*form, "scan_status_label_"));

    // The stop request is used up: the next rescan runs to the end, and
    // "Cancel" closes again.
    WatchRescan(*form, seen);
    RescanAndWait(*form);
    // Now s3 is audited too and is OK through its parent.
    EXPECT_EQ((std::vector<RomStatus>{kOK, kProblem, kMissing, kOK}), library_.Statuses());
    Click(*form, "cancel_button_");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(BrowserAudit, ZipCacheBesideTheStatusCacheAndAFullRescanThatReadsEveryZip) {
    // s0.zip written long ago, so that its size and time are trusted.
    const auto backdate = [&](const std::filesystem::file_time_type& time) {
        std::filesystem::last_write_time(library_.RomPath("s0.zip"), time);
    };
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    backdate(long_ago);
    // A second name outside the ROM folder, whose writes the folder's watch does not see.
    const std::string other_name = library_.app.AppDir() + "s0_elsewhere.zip";
    // The hard link gives the same file data a second name, so later writes through it change
    // s0.zip itself.
    std::filesystem::create_hard_link(library_.RomPath("s0.zip"), other_name);
    RomBrowserWindow* form = CreateShown();
    RescanAndWait(*form);
    // The first rescan leaves the zip cache file in the application folder, beside the status
    // cache.
    EXPECT_TRUE(std::filesystem::is_regular_file(library_.app.AppDir() + kZipCacheFileName));
    ASSERT_EQ(kOK, library_.program.catalogue.games[0].Status);

    // Other contents behind the same size and time: only a full rescan sees them.
    const std::string scratch = library_.app.AppDir() + "scratch.zip";
    ASSERT_TRUE(WriteZip(scratch, {{"other.bin", "x"}}));
    // other.bin again holds a single byte; the bytes are written in place so that they land in the
    // file both names share rather than in a new file.
    audit_fixtures::WriteBytes(other_name, audit_fixtures::ReadBytes(scratch));  // in place
    // Writing moved the time, so it is set back to the trusted hour-old time.
    std::filesystem::last_write_time(other_name, long_ago);
    RescanAndWait(*form);
    // The plain rescan relies on the cached entry for the unchanged size and time and keeps s0 OK.
    EXPECT_EQ(kOK, library_.program.catalogue.games[0].Status);

    auto* full = form->findChild<QAction*>("full_rescan_action_");
    ASSERT_TRUE(full);
    EXPECT_EQ(QString("&Full Rescan"), full->text());
    full->trigger();
    // The action starts the scan at once, before any event runs.
    EXPECT_TRUE(form->ScanRunning());
    QElapsedTimer waited;
    waited.start();
    while (form->ScanRunning() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    // Read in full, s0's other.bin no longer matches a.bin, so s0 and its clone s3 have a problem,
    // and s1 has one as before.
    EXPECT_EQ((std::vector<RomStatus>{kProblem, kProblem, kMissing, kProblem}),
              library_.Statuses());
    // After a full rescan the button carries its usual label again.
    EXPECT_EQ(QString("&Rescan"), Find<QPushButton>(*form, "rescan_button_")->text());
    delete form;
}

TEST_F(BrowserAudit, StatusCacheIsWrittenWhenTheWindowIsDestroyed) {
    RomBrowserWindow* form = CreateShown();
    RescanAndWait(*form);
    delete form;
    // The file holds two comment lines, a blank line, then one set:=value line per set in
    // catalogue order, all with CRLF endings: s0 and s3 OK (1), s1 problem (2), s2 missing (0).
    EXPECT_EQ(
        "// Rom Status for Wicket\r\n"
        "// 0=missing, 1=OK, 2=has a problem\r\n"
        "\r\n"
        "s0:=1\r\ns1:=2\r\ns2:=0\r\ns3:=1\r\n",
        Cache());
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
}

TEST_F(BrowserAudit, AWindowMadeBeforeTheCatalogueReadsTheStatusesAtFirstUseOnly) {
    const std::string cache = "s0:=2\r\ns1:=1\r\n";
    library_.app.Write(kStatusCacheFileName, cache);
    // Gone before it read anything: the cache keeps the library's statuses.
    delete new RomBrowserWindow(library_.program, &library_.owner,
                                RomBrowserWindow::ListBuild::OnFirstUse);
    // The bytes are exactly those written, without the header lines the window writes, so the
    // unused window saved nothing.
    EXPECT_EQ(cache, Cache());

    auto* form = new RomBrowserWindow(library_.program, &library_.owner,
                                      RomBrowserWindow::ListBuild::OnFirstUse);
    // Statuses are set to OK after the window is made, so the values checked below can come only
    // from EnsureListBuilt.
    for (GameRecord& set : library_.program.catalogue.games) set.Status = kOK;
    form->EnsureListBuilt();
    // s0:=2 is a problem and s1:=1 OK; s2 and s3 have no line and are missing, so one set is
    // available.
    EXPECT_EQ((std::vector<RomStatus>{kProblem, kOK, kMissing, kMissing}), library_.Statuses());
    EXPECT_EQ(QString("1"), Text(*form, "available_label_"));
    delete form;
    // The rewritten cache starts with its header, hence ends_with, and now has a line for every
    // set.
    EXPECT_TRUE(Cache().ends_with("s0:=2\r\ns1:=1\r\ns2:=0\r\ns3:=0\r\n"));
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
}

TEST_F(BrowserAudit, ACacheThatCannotBeReadOrWrittenIsReportedWithTheReason) {
    // A folder in the cache file's place can be neither read nor replaced.
    library_.app.MakeDir(std::string(kStatusCacheFileName) + "/keep");

    // Each expected error is exactly one recorded box with the error caption, whose text begins
    // with the given sentence and goes on with the reason.
    const auto expect_one_box_with_reason = [](const QString& opening) {
        const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(QString("Wicket - Error"), shown[0].caption);
        EXPECT_TRUE(shown[0].text.startsWith(opening)) << shown[0].text.toStdString();
        EXPECT_GT(shown[0].text.size(), opening.size()) << "the reason follows";
    };

    RomBrowserWindow* form = Create();
    expect_one_box_with_reason("The ROM statuses could not be read from romstatus.ini. ");
    // With the cache unreadable the quick scan fills in the statuses, and s1 counts as OK because
    // it has a zip.
    EXPECT_EQ((std::vector<RomStatus>{kOK, kOK, kMissing, kOK}), library_.Statuses())
        << "the zips are looked for instead";

    delete form;
    expect_one_box_with_reason("The ROM statuses were not saved to romstatus.ini. ");
    // The failed save left the folder and its content in place.
    EXPECT_TRUE(std::filesystem::is_directory(library_.app.AppDir() + "romstatus.ini/keep"));
}

TEST_F(BrowserAudit, AuditShowsTheSetInTheInformationWindowAndItsRescanReachesTheBrowser) {
    RomBrowserWindow* form = CreateShown();
    // The information window is made before the audit, and the audit button is expected to show it
    // modally for the selected set.
    auto* info = new RomInfoWindow(library_.program, &library_.owner);
    SelectRow(*form, 2);                                       // s2, missing
    ASSERT_EQ(QString("3"), Text(*form, "available_label_"));  // s0, s1 and s3 by the quick scan
    ASSERT_FALSE(Find<QPushButton>(*form, "ok_button_")->isEnabled());

    bool shown = false;
    // The click on the audit button returns only when the modal window closes, so the checks are
    // posted with a zero timer and run inside that window's own event loop.
    QTimer::singleShot(0, info, [&] {
        shown = QApplication::activeModalWidget() == info;
        // 2 is the catalogue index of s2, the focus row.
        EXPECT_EQ(2, info->AuditedGame());
        EXPECT_EQ(QString("Not found"), Find<QLineEdit>(*info, "main_zip_path_edit_")->text());
        // The user puts the zip in place and audits again.
        EXPECT_TRUE(WriteZip(library_.RomPath("s2.zip"), {{"c.bin", "c"}}));
        Click(*info, "rescan_button_");
        EXPECT_EQ(QString::fromStdString(library_.RomPath("s2.zip")),
                  Find<QLineEdit>(*info, "main_zip_path_edit_")->text());
        QTreeWidget* files = Find<QTreeWidget>(*info, "rom_file_table_");
        EXPECT_EQ(QString("OK"), files->topLevelItem(0)->text(3));
        Click(*info, "ok_button_");
        // Rejecting a window that OK left open ends the modal loop, so a failing click cannot hang
        // the test.
        if (info->isVisible()) info->reject();
    });
    Click(*form, "audit_button_");

    EXPECT_TRUE(shown);
    EXPECT_FALSE(info->isVisible());
    // The information window's rescan reached the catalogue: s2 is OK and all four sets are
    // available, so the browser's OK button is enabled for its focus row.
    EXPECT_EQ(kOK, library_.program.catalogue.games[2].Status);
    EXPECT_EQ(QString("4"), Text(*form, "available_label_"));
    EXPECT_TRUE(Find<QPushButton>(*form, "ok_button_")->isEnabled());
}

}  // namespace
