// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include "audit_window_library.h"
#include "catalogue/rom_browser_window.h"
#include "platform/message_boxes.h"

using namespace audit_fixtures;

namespace {

// ok: complete; wrong: its file's name with other data; gone: no zip.
class BrowserReport : public ::testing::Test {
protected:
    // ok.zip completes its set and wrong.zip holds b.vgm with other bytes; gone.zip is never
    // written, which gives the three statuses the class comment names.
    void SetUp() override {
        library_.WriteZip("ok.zip", {{"a.vgm", "a"}});
        library_.WriteZip("wrong.zip", {{"b.vgm", "not b"}});
        // Boxes are recorded instead of shown, and any recorded earlier are dropped.
        MessageBoxes::RecordForTesting(true);
        MessageBoxes::TakeRecorded();
        form_ = std::make_unique<RomBrowserWindow>(library_.program, &library_.owner);
        // The save dialog is replaced: it keeps the suggested name for the checks and returns
        // answer_, which stays empty until a test sets a path.
        form_->AskSavePath = [this](const QString&, const QString& suggested, const QString&) {
            suggested_ = suggested;
            return answer_;
        };
    }
    void TearDown() override {
        // The window is destroyed while recording is still on, so a box it shows while going away
        // is recorded too.
        form_.reset();
        MessageBoxes::RecordForTesting(false);
    }

    void Trigger(const char* action) {
        QAction* found = form_->findChild<QAction*>(action);
        ASSERT_NE(nullptr, found);
        found->trigger();
    }

    AuditProgram library_{{{.zip = "ok", .roms = {RomOf("a.vgm", "a")}},
                           {.zip = "wrong", .roms = {RomOf("b.vgm", "b")}},
                           {.zip = "gone", .roms = {RomOf("c.vgm", "c")}}}};
    std::unique_ptr<RomBrowserWindow> form_;
    QString answer_;
    QString suggested_;
};

TEST_F(BrowserReport, SavesTheListedSetsProblemsAndSaysWhere) {
    answer_ = QString::fromStdString(library_.app.AppDir() + "report.txt");
    Trigger("save_report_action_");
    const std::string report = ReadBytes(answer_.toStdString());
    // Report lines are tab-separated: set, file, problem.
    EXPECT_NE(std::string::npos, report.find("\ngone\tc.vgm\tmissing\n")) << report;
    EXPECT_NE(std::string::npos, report.find("\nwrong\tb.vgm\twrong CRC: found ")) << report;
    // A set without a problem gets no line.
    EXPECT_EQ(std::string::npos, report.find("\nok\t")) << report;
    const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, shown.size());
    EXPECT_TRUE(shown[0].text.contains(answer_)) << shown[0].text.toStdString();
    // All three sets were audited, two of them with a problem.
    EXPECT_TRUE(shown[0].text.contains("3 sets (2 problems)")) << shown[0].text.toStdString();
    // The audit's statuses reach the catalogue.
    EXPECT_EQ((std::vector<RomStatus>{RomStatus::OK, RomStatus::Problem, RomStatus::Missing}),
              library_.Statuses());
}

TEST_F(BrowserReport, TheFixdatHoldsOnlyWhatIsMissingOrWrong) {
    answer_ = QString::fromStdString(library_.app.AppDir() + "fix.dat");
    Trigger("save_fixdat_action_");
    const std::string xml = ReadBytes(answer_.toStdString());
    EXPECT_NE(std::string::npos, xml.find("<game name=\"gone\">")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<game name=\"wrong\">")) << xml;
    EXPECT_EQ(std::string::npos, xml.find("<game name=\"ok\">")) << xml;
    // One box, as with the report.
    ASSERT_EQ(1u, MessageBoxes::TakeRecorded().size());
}

TEST_F(BrowserReport, NoPathSavesNothingAndAnUnwritablePlaceSaysWhy) {
    // With answer_ still empty the save is dropped: no file and no box, though a name was
    // suggested.
    Trigger("save_report_action_");
    EXPECT_TRUE(suggested_.endsWith("audit report.txt"));
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());

    // The folder does not exist, so the write fails and an error box says so.
    answer_ = QString::fromStdString(library_.app.AppDir() + "no such folder/report.txt");
    Trigger("save_report_action_");
    const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(MessageBoxes::Icon::Error, shown[0].icon);
    EXPECT_TRUE(shown[0].text.contains("not saved")) << shown[0].text.toStdString();
}

}  // namespace
