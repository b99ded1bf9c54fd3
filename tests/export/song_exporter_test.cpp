// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/song_exporter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "fake_engine.h"
#include "flac_read_back.h"
#include "lists/track_list_window.h"
#include "model/program.h"
#include "platform/message_boxes.h"

namespace {

// A loaded game of two listed songs on a fake engine that renders silence
// broken by a click per frame number, ended after a short time.
class SongExporterTest : public ::testing::Test {
protected:
    // The fake writes (first_frame + frame) % 100 to both sides of each frame and always returns
    // frame_count, so only the play time ends a song; song 13 is refused with -1. For first_frame
    // 0 the first pairs are 0,0 then 1,1.
    void SetUp() override {
        auto engine = std::make_unique<FakeEngine>();
        engine->on_render = [](int32_t song, int32_t first_frame, int16_t* frames,
                               int32_t frame_count) {
            if (song == 13) return -1;
            for (int32_t i = 0; i < 2 * frame_count; ++i)
                frames[i] = static_cast<int16_t>((first_frame + i / 2) % 100);
            return frame_count;
        };
        // The raw pointer is taken before program_ owns the engine, so tests can still swap
        // on_render; it stays valid while program_ lives.
        engine_ = engine.get();
        program_.engine = std::move(engine);
        GameRecord game;
        game.Zip = "alpha";
        game.Year = "1991";
        game.Desc = "Alpha Game";
        game.Maker = "Maker";
        program_.catalogue.games = {game};
        program_.state.GameLoaded = true;
        program_.state.ListLoaded = true;
        program_.settings.SAMPLE_RATE = 8000;
        // Two songs sit around a comment row (song -1, no play time). Their files are numbered 01
        // and 02 by position among the songs, and the '/' in the title becomes '_' in the file
        // name but not in the tag.
        program_.track_list = {
            {1, "01", "Opening", 500}, {-1, "", "-- two --", 0}, {12, "012", "Boss/Final", 300}};
        // Clears boxes recorded before the test, so each test counts only its own.
        MessageBoxes::TakeRecorded();
    }

    ExportOutcome RunTo(const QString& folder, int32_t row) {
        // The spy is made before the call, so a finish signalled during ExportSongsTo is not
        // missed; wait runs the event loop for up to 20 s.
        QSignalSpy finished(&exporter_, &SongExporter::exportFinished);
        exporter_.ExportSongsTo(&window_, folder, row);
        EXPECT_TRUE(finished.wait(20000));
        // A default outcome stands for a run that never finished. Otherwise the outcome is the
        // first argument of the first signal.
        return finished.isEmpty() ? ExportOutcome{} : finished[0][0].value<ExportOutcome>();
    }

    Program program_;
    FakeEngine* engine_ = nullptr;
    QWidget window_;
    // Declared after program_, which it is given, so program_ is built first.
    SongExporter exporter_{program_, nullptr};
    QTemporaryDir folder_;
};

TEST_F(SongExporterTest, ExportsTheListsSongsAndSaysWhere) {
    // Row -1 asks for the whole list.
    const ExportOutcome outcome = RunTo(folder_.path(), -1);
    EXPECT_EQ(ExportResult::Done, outcome.result);
    EXPECT_EQ((QStringList{"01 Opening.flac", "02 Boss_Final.flac"}),
              QDir(folder_.path()).entryList(QDir::Files, QDir::Name));
    const FlacReadBack boss = ReadFlac(folder_.filePath("02 Boss_Final.flac").toStdString());
    EXPECT_TRUE(boss.ok);
    EXPECT_EQ(2400u, boss.total_frames);  // 300 ms at 8000 Hz
    EXPECT_EQ("Boss/Final", boss.tags.at("TITLE"));
    EXPECT_EQ("Alpha Game", boss.tags.at("ALBUM"));
    // The track number counts songs only, like the 02 in the file name, and is not the engine's
    // song number 12.
    EXPECT_EQ("2", boss.tags.at("TRACKNUMBER"));

    const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, shown.size());
    // On success exactly one message box is shown, and it names the folder.
    EXPECT_TRUE(shown[0].text.contains(folder_.path())) << shown[0].text.toStdString();
}

TEST_F(SongExporterTest, SelectedRowExportsThatSongOnly) {
    // Row 2 is the track_list index of the Boss song. Only its file is written, and it keeps the
    // 02 prefix.
    EXPECT_EQ(ExportResult::Done, RunTo(folder_.path(), 2).result);
    EXPECT_EQ(QStringList{"02 Boss_Final.flac"},
              QDir(folder_.path()).entryList(QDir::Files, QDir::Name));
}

TEST_F(SongExporterTest, FailureShowsAnErrorNamingTheFile) {
    program_.track_list[2].Song = 13;  // the fake refuses it
    EXPECT_EQ(ExportResult::Failed, RunTo(folder_.path(), -1).result);
    const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(MessageBoxes::Icon::Error, shown[0].icon);
    EXPECT_TRUE(shown[0].text.contains("02 Boss_Final.flac")) << shown[0].text.toStdString();
    // The finished first file stays, and no partial second file is left.
    EXPECT_EQ(QStringList{"01 Opening.flac"},
              QDir(folder_.path()).entryList(QDir::Files, QDir::Name));
}

TEST_F(SongExporterTest, CancelInTheProgressDialogLeavesOnlyWholeFiles) {
    // 600000 ms is 4.8 million frames at 8000 Hz.
    program_.track_list[0].PlayTime = 600000;  // long enough to be cancelled part way
    QSignalSpy finished(&exporter_, &SongExporter::exportFinished);
    exporter_.ExportSongsTo(&window_, folder_.path(), -1);
    // The dialog is found by object name among window_'s children, so ExportSongsTo must have
    // created it before returning.
    auto* progress = window_.findChild<QProgressDialog*>("export_progress_");
    ASSERT_NE(nullptr, progress);
    emit progress->canceled();  // as its Cancel button
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(ExportResult::Cancelled, finished[0][0].value<ExportOutcome>().result);
    // The long first song is cut off, so no file remains, hidden ones included, and cancelling
    // shows no message box.
    EXPECT_TRUE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    for (const MessageBoxes::Shown& box : MessageBoxes::TakeRecorded())
        ADD_FAILURE() << box.text.toStdString();
}

TEST_F(SongExporterTest, NothingHappensWithoutALoadedGameOrARender) {
    program_.state.GameLoaded = false;
    // First without a loaded game, then with an engine that has no render function; neither call
    // may start anything.
    exporter_.ExportSongsTo(&window_, folder_.path(), -1);
    engine_->on_render = nullptr;
    program_.state.GameLoaded = true;
    exporter_.ExportSongsTo(&window_, folder_.path(), -1);
    // Gives any queued export work 50 ms to run before checking that nothing was written or shown.
    QTest::qWait(50);
    EXPECT_TRUE(QDir(folder_.path()).isEmpty());
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
}

// The list window offers export only when it can be done, and asks for it
// with its selected row.
TEST_F(SongExporterTest, ListMenuOffersExportOnlyWhenTheEngineRenders) {
    TrackListWindow list(program_, nullptr);
    list.RefreshRows();
    // Row 2 is selected, so the export request must carry 2.
    list.SelectRow(2);
    QSignalSpy requested(&list, &TrackListWindow::exportRequested);
    auto* menu = list.findChild<QMenu*>("list_menu_");
    ASSERT_NE(nullptr, menu);
    const QPoint inside = list.track_view_->viewport()->rect().center();

    // Without a render function the context menu stays hidden.
    engine_->on_render = nullptr;
    emit list.track_view_->customContextMenuRequested(inside);
    EXPECT_FALSE(menu->isVisible());

    // Any render function is enough to offer export, even one that renders nothing.
    engine_->on_render = [](int32_t, int32_t, int16_t*, int32_t) { return 0; };
    emit list.track_view_->customContextMenuRequested(inside);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    // Triggering the action must emit exportRequested once, with the selected row.
    list.findChild<QAction*>("export_action_")->trigger();
    ASSERT_EQ(1, requested.size());
    EXPECT_EQ(2, requested[0][0].toInt());
}

}  // namespace
