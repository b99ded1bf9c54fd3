// SPDX-License-Identifier: GPL-3.0-or-later
// Loading games and driving the transport with the real engine.
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "demo_list.h"
#include "e2e_fixture.h"
#include "find_widget.h"
#include "lists/track_list_window.h"
#include "platform/message_boxes.h"
#include "player/player_window.h"

namespace {

class EndToEndTransport : public EndToEnd {
protected:
    std::vector<QToolButton*> TransportButtons() {
        PlayerWindow& p = Player();
        return {Find<QToolButton>(p, "previous_button_"), Find<QToolButton>(p, "play_button_"),
                Find<QToolButton>(p, "pause_button_"),    Find<QToolButton>(p, "next_button_"),
                Find<QToolButton>(p, "stop_button_"),     Find<QToolButton>(p, "record_button_")};
    }
    // The playing song's list entry is the one ListPosition names.
    void ExpectListPositionOnCurrentSong() {
        const int32_t position = State().ListPosition;
        ASSERT_GE(position, 0);
        ASSERT_LT(position, static_cast<int32_t>(program_->track_list.size()));
        EXPECT_EQ(State().CurrentSong, program_->track_list[static_cast<size_t>(position)].Song);
    }
    void ExpectPlaying(int32_t song) {
        EXPECT_EQ(song, State().CurrentSong);
        EXPECT_TRUE(State().Playing);
        EXPECT_FALSE(State().Paused);
        EXPECT_EQ(kGlyphPlaying, State().StatusGlyph);
    }
};

TEST_F(EndToEndTransport, LoadPlayPauseResumeStopNextAndPrevious) {
    const DemoList list = ReadDemoList(AppPath("lists/en"), "alphsqd");
    ASSERT_TRUE(list.found);
    ASSERT_NE(-1, list.default_song);
    const int32_t next_song = list.SongAfter(list.default_song);
    ASSERT_NE(-1, next_song);

    for (QToolButton* button : TransportButtons()) EXPECT_FALSE(button->isEnabled());
    LoadGame("alphsqd");
    ASSERT_TRUE(WaitForGameReady());
    for (QToolButton* button : TransportButtons()) EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(State().Loading);
    EXPECT_EQ(QString("alphsqd"), Find<QLabel>(Player(), "zip_label_")->text());
    EXPECT_TRUE(State().ListLoaded);
    EXPECT_TRUE(State().ListMode);
    ExpectPlaying(list.default_song);
    ExpectListPositionOnCurrentSong();
    EXPECT_TRUE(OutputRuns());
    ASSERT_TRUE(WaitFor([this] { return State().Elapsed >= 1000; }));

    // Pause: output halts and the clock stands still.
    Click(Find<QToolButton>(Player(), "pause_button_"));
    EXPECT_TRUE(State().Paused);
    EXPECT_TRUE(State().Playing);
    EXPECT_EQ(kGlyphPaused, State().StatusGlyph);
    const int32_t paused_at_ms = State().Elapsed;
    ExpectOutputHalted();
    EXPECT_EQ(paused_at_ms, State().Elapsed);

    // Resume: the same song goes on, and so does its clock, without counting
    // the pause.
    QElapsedTimer since_resume;
    since_resume.start();
    Click(Find<QToolButton>(Player(), "pause_button_"));
    ExpectPlaying(list.default_song);
    QTest::qWait(50);
    EXPECT_GE(State().Elapsed, paused_at_ms);
    EXPECT_LT(State().Elapsed, paused_at_ms + since_resume.elapsed() + 300);
    EXPECT_TRUE(OutputRuns());

    // Stop: halted, with the clock back at zero.
    Click(Find<QToolButton>(Player(), "stop_button_"));
    EXPECT_TRUE(State().Paused);
    EXPECT_FALSE(State().Playing);
    EXPECT_EQ(kGlyphStopped, State().StatusGlyph);
    EXPECT_EQ(0, State().Elapsed);
    ExpectOutputHalted();

    // Play from stopped: the song starts again.
    Click(Find<QToolButton>(Player(), "play_button_"));
    ExpectPlaying(list.default_song);
    EXPECT_TRUE(OutputRuns());
    Click(Find<QToolButton>(Player(), "stop_button_"));

    // Next from stopped: the list's next song plays and output resumes.
    Click(Find<QToolButton>(Player(), "next_button_"));
    ExpectPlaying(next_song);
    ExpectListPositionOnCurrentSong();
    EXPECT_TRUE(OutputRuns());

    Click(Find<QToolButton>(Player(), "previous_button_"));
    ExpectPlaying(list.default_song);
    ExpectListPositionOnCurrentSong();
    EXPECT_TRUE(OutputRuns());

    // Play while playing starts the song again, clock and all.
    ASSERT_TRUE(WaitFor([this] { return State().Elapsed >= 1000; }));
    Click(Find<QToolButton>(Player(), "play_button_"));
    ExpectPlaying(list.default_song);
    EXPECT_EQ(0, State().Elapsed);
    EXPECT_TRUE(OutputRuns());
}

// Without a list the engine's numbers count: the demo catalogue gives fireice
// songs 1 to 30 and default song 7.
TEST_F(EndToEndTransport, GameWithoutListStartsWithTheEnginesDefaultSong) {
    ASSERT_FALSE(QFile::exists(AppPath("lists/en/fireice.lst")));
    LoadGame("fireice");
    ASSERT_TRUE(WaitForGameReady());
    EXPECT_FALSE(State().ListLoaded);
    EXPECT_FALSE(State().ListMode);
    ExpectPlaying(7);
    EXPECT_EQ(30, State().HighestSong);
    EXPECT_TRUE(OutputRuns());
}

// Each failing load comes over a game that played: the old one goes, and the
// transport stays off until a load succeeds.
TEST_F(EndToEndTransport, FailedLoadReportsTheLastFileAskedForAndLeavesTheTransportOff) {
    struct Case {
        const char* zip;
        const char* last_file;
    };
    const Case cases[] = {
        {"tidewalk", "tidewalk.zip"},       // no zip anywhere: the engine's own name
        {"hexmaze", "roms/hexmaze.zip"},    // an image whose CRC is wrong: the path found
        {"brkbrick", "roms/brkbrick.zip"},  // a truncated zip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zip);
        LoadGame("alphsqd");
        ASSERT_TRUE(WaitForGameReady());

        LoadGame(c.zip);
        const std::vector<MessageBoxes::Shown> boxes = MessageBoxes::TakeRecorded();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(QString("Wicket - Error"), boxes[0].caption);
        EXPECT_EQ(QString("ROM load failure : %1   ").arg(c.last_file), boxes[0].text);
        EXPECT_EQ(MessageBoxes::Icon::Error, boxes[0].icon);
        EXPECT_FALSE(State().GameLoaded);
        EXPECT_FALSE(State().Loading);
        EXPECT_FALSE(State().Playing);
        for (QToolButton* button : TransportButtons()) EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(Find<QToolButton>(Player(), "load_button_")->isEnabled());
        ExpectOutputHalted();
    }
    LoadGame("alphsqd");
    EXPECT_TRUE(WaitForGameReady());
    EXPECT_TRUE(OutputRuns());
}

TEST_F(EndToEndTransport, ClonesLoadWithTheirParentsZipOrWithoutIt) {
    // alphsqdj has no zip and needs its parent's; tidewalkj's own zip is
    // complete while its parent's is missing.
    for (const char* zip : {"alphsqdj", "tidewalkj"}) {
        SCOPED_TRACE(zip);
        LoadGame(zip);
        EXPECT_TRUE(WaitForGameReady());
        EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
        EXPECT_TRUE(OutputRuns());
    }
}

// tidewalk has no zip in roms/; its clone's zip holds every image it needs, so
// a copy named tidewalk.zip in a second ROM directory completes it.
TEST_F(EndToEndTransport, RomDirectoriesAreSearchedInTheirOrder) {
    QTemporaryDir second;
    ASSERT_TRUE(second.isValid());
    ASSERT_TRUE(QFile::copy(AppPath("roms/tidewalkj.zip"), second.filePath("tidewalk.zip")));
    ASSERT_TRUE(QFile::copy(AppPath("roms/alphsqd.zip"), second.filePath("alphsqd.zip")));
    program_->settings.ROM_PATH = {"roms", second.path().toStdString()};

    struct Case {
        const char* zip;
        QString answered;  // the path the engine was given
    };
    const Case cases[] = {
        {"tidewalk", second.filePath("tidewalk.zip")},  // only in the second directory
        {"alphsqd", "roms/alphsqd.zip"},                // in both: the first wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zip);
        LoadGame(c.zip);
        EXPECT_TRUE(WaitForGameReady());
        EXPECT_EQ(c.answered.toStdString(), State().LastRomName);
        EXPECT_TRUE(OutputRuns());
    }
}

// The list window plays the row the user double-clicks, also after a stop.
TEST_F(EndToEndTransport, DoubleClickInTheTrackListPlaysThatSong) {
    LoadGame("alphsqd");
    ASSERT_TRUE(WaitForGameReady());
    Click(Find<QToolButton>(Player(), "stop_button_"));
    const DemoList list = ReadDemoList(AppPath("lists/en"), "alphsqd");
    ASSERT_GE(list.songs.size(), 4u);
    const int32_t song = list.songs[3].song;
    int32_t row = -1;
    for (size_t i = 0; i < program_->track_list.size() && row == -1; ++i)
        if (program_->track_list[i].Song == song) row = static_cast<int32_t>(i);
    ASSERT_NE(-1, row);

    QListView* rows = windows_.track_list->track_view_;
    const QModelIndex index = rows->model()->index(row, 0);
    rows->scrollTo(index);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(index).center());
    ExpectPlaying(song);
    EXPECT_EQ(row, State().ListPosition);
    EXPECT_TRUE(OutputRuns());
}

// Every redraw of the list (a load, B, Z, the hexadecimal switch) keeps the
// row the user selected, so the arrows and Return go on from it.
TEST_F(EndToEndTransport, TheTrackListKeepsItsSelectionOverRedraws) {
    LoadGame("alphsqd");
    ASSERT_TRUE(WaitForGameReady());
    TrackListWindow& window = *windows_.track_list;
    const TrackList& entries = program_->track_list;
    const auto row_of = [&entries](int32_t song) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Song == song) return static_cast<int32_t>(i);
        return -1;
    };
    const int32_t default_row = row_of(State().DefaultSong);
    ASSERT_NE(-1, default_row);
    EXPECT_EQ(default_row, window.SelectedRow());

    // Keys 130 ms apart or less count once.
    const auto press = [&window](Qt::Key key) {
        QTest::qWait(200);
        QTest::keyClick(window.track_view_, key);
    };
    press(Qt::Key_B);
    EXPECT_NE(State().DefaultSong, State().CurrentSong);
    EXPECT_EQ(default_row, window.SelectedRow());
    press(Qt::Key_Z);
    EXPECT_EQ(default_row, window.SelectedRow());
    Player().SetHexNumber(true);
    EXPECT_EQ(default_row, window.SelectedRow());

    // Down goes on from the selected row, to the next song entry's row.
    int32_t chosen_row = default_row;
    while (entries[static_cast<size_t>(chosen_row)].Song == -1 || chosen_row == default_row) {
        press(Qt::Key_Down);
        ASSERT_EQ(chosen_row + 1, window.SelectedRow());
        chosen_row = window.SelectedRow();
    }
    press(Qt::Key_V);
    EXPECT_FALSE(State().Playing);
    EXPECT_EQ(chosen_row, window.SelectedRow());
    press(Qt::Key_Return);
    ExpectPlaying(entries[static_cast<size_t>(chosen_row)].Song);
    EXPECT_EQ(chosen_row, State().ListPosition);
}

}  // namespace
