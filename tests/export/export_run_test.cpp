// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_run.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <vector>

#include "fake_engine.h"
#include "flac_read_back.h"

namespace {

// A sound that differs per song, frame and side, so that a sample rendered
// for the wrong place shows.
int16_t FakeSample(int32_t song, int64_t frame, int side) {
    // Any non-negative input gives a value from -30000 to 30000, inside int16_t. For song 3, frame
    // 0, left side: 3 * 7919 = 23757, which modulo 60001 stays 23757, and minus 30000 gives -6243;
    // the right side adds 1013 and gives -5230.
    return static_cast<int16_t>((song * 7919 + frame * 37 + side * 1013) % 60001 - 30000);
}

// Each test exports the fixture's three-song plan through a fake engine into a fresh temporary
// folder, and the int fields at the end choose which song the fake refuses or cuts short.
class SongExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // The fake fills interleaved left/right pairs and returns how many frames it wrote. It
        // returns -1 for the refused song and fewer than asked once the short song reaches
        // short_song_end_; otherwise it returns all of frame_count.
        engine_.on_render = [this](int32_t song, int32_t first_frame, int16_t* frames,
                                   int32_t frame_count) {
            if (song == refused_song_) return -1;
            // INT64_MAX means the song never ends by itself, so only the plan's length stops it.
            const int64_t end = song == short_song_ ? short_song_end_ : INT64_MAX;
            int32_t written = 0;
            for (; written < frame_count && first_frame + written < end; ++written) {
                frames[2 * written] = FakeSample(song, first_frame + written, 0);
                frames[2 * written + 1] = FakeSample(song, first_frame + written, 1);
            }
            return written;
        };
        // At 8000 Hz the planned lengths of 20000, 40000 and 12000 frames are 2.5 s, 5 s and 1.5
        // s, and the faded second song is exactly the 5000 ms play time long.
        plan_.sample_rate = 8000;
        plan_.play_time_ms = 5000;
        plan_.fade_length_ms = 3000;
        plan_.songs = {Song(3, "01 First.flac", 20000, false),
                       Song(4, "02 Second.flac", 40000, true),
                       Song(8, "03 Third.flac", 12000, false)};
    }

    // Songs 3, 4 and 8 get track numbers 1, 2 and 6 from song - 2. All share the album, artist,
    // date and comment, so only the title and track number tell the files' tags apart.
    static ExportSong Song(int32_t song, std::string name, int64_t frames, bool faded) {
        ExportTags tags{
            "Title " + std::to_string(song), "Alpha: Beta?", "Maker", "1991", "alpha", song - 2};
        return {song, std::move(name), std::move(tags), frames, faded};
    }

    // The fake's samples for `song`, faded as the plan says.
    std::vector<int16_t> Expected(const ExportSong& song, int64_t frames) const {
        std::vector<int16_t> samples;
        for (int64_t frame = 0; frame < frames; ++frame) {
            samples.push_back(FakeSample(song.song, frame, 0));
            samples.push_back(FakeSample(song.song, frame, 1));
        }
        ApplyExportFade(plan_, song, 0, samples.data(), static_cast<int32_t>(frames));
        return samples;
    }

    ExportOutcome Run(const std::string& folder) {
        // Every progress report is kept in progress_ before on_progress_ sees it, so a test can
        // set cancel_ during the run and still inspect the last report.
        return RunExport(engine_, plan_, folder, cancel_, [this](const ExportProgress& progress) {
            progress_.push_back(progress);
            if (on_progress_) on_progress_(progress);
        });
    }

    std::string PathOf(const std::string& name) const {
        return QDir(folder_.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    QStringList Entries() const {
        // Hidden files are listed too, so a leftover temporary file from an interrupted write
        // makes the entry checks fail.
        return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir folder_;
    FakeEngine engine_;
    ExportPlan plan_;
    std::atomic<bool> cancel_{false};
    std::vector<ExportProgress> progress_;
    std::function<void(const ExportProgress&)> on_progress_;
    // -1 matches none of the plan's song numbers 3, 4 and 8, so by default the fake renders every
    // song to its planned length.
    int32_t refused_song_ = -1;
    int32_t short_song_ = -1;
    int64_t short_song_end_ = 0;
};

TEST_F(SongExport, FilesReadBackWithTagsLengthAndTheFadedSamples) {
    short_song_ = 8;  // ends by itself before its time
    short_song_end_ = 9000;
    const ExportOutcome outcome = Run(folder_.path().toStdString());
    ASSERT_EQ(ExportResult::Done, outcome.result) << ExportFailureText(outcome);
    EXPECT_EQ(3, outcome.files_written);
    EXPECT_EQ((QStringList{"01 First.flac", "02 Second.flac", "03 Third.flac"}), Entries());

    // The third song stops at 9000 of its planned 12000 frames, and its file must hold just the
    // 9000 frames it got.
    const std::vector<int64_t> lengths = {20000, 40000, 9000};
    for (size_t i = 0; i < plan_.songs.size(); ++i) {
        const ExportSong& song = plan_.songs[i];
        const FlacReadBack file = ReadFlac(PathOf(song.file_name));
        ASSERT_TRUE(file.ok) << song.file_name;
        EXPECT_EQ(8000u, file.sample_rate);
        EXPECT_EQ(static_cast<uint64_t>(lengths[i]), file.total_frames);
        // The whole decoded stream must equal the fake's output passed through ApplyExportFade for
        // that song.
        EXPECT_TRUE(file.samples == Expected(song, lengths[i])) << song.file_name;
        const std::map<std::string, std::string> tags = {
            {"TITLE", song.tags.title}, {"ALBUM", "Alpha: Beta?"},
            {"ARTIST", "Maker"},        {"DATE", "1991"},
            {"COMMENT", "alpha"},       {"TRACKNUMBER", std::to_string(song.tags.track_number)}};
        EXPECT_EQ(tags, file.tags);
    }
    // The faded song really is faded: its last second silent, its start not.
    const FlacReadBack faded = ReadFlac(PathOf("02 Second.flac"));
    // The first left sample equals the fake's own value, so the start is not faded. Index 2 *
    // 39999 is the left sample of the last frame, which must be 0.
    EXPECT_EQ(FakeSample(4, 0, 0), faded.samples[0]);
    EXPECT_EQ(0, faded.samples[2 * 39999]);

    ASSERT_FALSE(progress_.empty());
    // 72000 = 20000 + 40000 + 12000, the planned lengths. frames_done reaches the same total even
    // though the third song stopped at 9000, and song_index 2 is the third song counted from 0.
    EXPECT_EQ(72000, progress_.back().frames_total);
    EXPECT_EQ(72000, progress_.back().frames_done);
    EXPECT_EQ(2, progress_.back().song_index);
}

TEST_F(SongExport, TagsAndNamesInJapaneseSurvive) {
    // The non-ASCII file name and title must pass the std::string and QString conversions both
    // ways and reach the FLAC tag unchanged.
    plan_.songs = {Song(3, "01 タイトル.flac", 100, false)};
    plan_.songs[0].tags.title = "タイトル";
    ASSERT_EQ(ExportResult::Done, Run(folder_.path().toStdString()).result);
    EXPECT_EQ("タイトル", ReadFlac(PathOf("01 タイトル.flac")).tags["TITLE"]);
}

TEST_F(SongExport, CancelLeavesNoPartialFileAndKeepsFinishedOnes) {
    // A file with the second song's name already exists, to show that a cancelled export neither
    // truncates nor replaces it.
    QFile existing(QString::fromStdString(PathOf("02 Second.flac")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an earlier export");
    existing.close();
    on_progress_ = [this](const ExportProgress& progress) {
        // frames_done counts over all songs, and the first song has 20000 frames. More than 20000
        // while on song 1 therefore means part way into the second song.
        if (progress.song_index == 1 && progress.frames_done > 20000) cancel_ = true;
    };

    const ExportOutcome outcome = Run(folder_.path().toStdString());
    EXPECT_EQ(ExportResult::Cancelled, outcome.result);
    EXPECT_EQ(1, outcome.files_written);
    // Only the finished first file and the untouched old file remain. There is no partial or
    // temporary file, and the third song is never started.
    EXPECT_EQ((QStringList{"01 First.flac", "02 Second.flac"}), Entries());
    EXPECT_TRUE(ReadFlac(PathOf("01 First.flac")).ok);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ("an earlier export", existing.readAll().toStdString());
}

TEST_F(SongExport, RefusedRenderStopsNamingTheFile) {
    refused_song_ = 4;
    const ExportOutcome outcome = Run(folder_.path().toStdString());
    EXPECT_EQ(ExportResult::Failed, outcome.result);
    // failed_file holds the full path, and the failure text must name the file too.
    EXPECT_EQ(PathOf("02 Second.flac"), outcome.failed_file);
    EXPECT_NE(std::string::npos, ExportFailureText(outcome).find("02 Second.flac"));
    EXPECT_EQ(QStringList{"01 First.flac"}, Entries());  // the third is not begun
}

TEST_F(SongExport, UnwritableFolderGivesAMessageNamingTheFile) {
    QFile plain_file(QString::fromStdString(PathOf("a file")));
    ASSERT_TRUE(plain_file.open(QIODevice::WriteOnly));
    plain_file.close();
    // One folder does not exist and the other is a regular file. Both must fail before any file is
    // written, with a message naming the first file the export would create there.
    for (const std::string& folder : {PathOf("no/such/folder"), PathOf("a file")}) {
        const ExportOutcome outcome = Run(folder);
        EXPECT_EQ(ExportResult::Failed, outcome.result);
        EXPECT_EQ(0, outcome.files_written);
        EXPECT_NE(std::string::npos, ExportFailureText(outcome).find(folder + "/01 First.flac"))
            << ExportFailureText(outcome);
    }
    // Neither run creates folders or files in the temporary folder, so the plain file is the only
    // entry.
    EXPECT_EQ(QStringList{"a file"}, Entries());
}

// A file size limit makes the write fail part way, as a full disk would; it
// holds for root too, unlike a read-only folder.
TEST_F(SongExport, FailedWriteLeavesNoPartialFileAndKeepsTheOldOne) {
    // 200000 stereo 16-bit frames are 800000 bytes before compression, enough to pass the 64 KiB
    // limit set below.
    plan_.songs = {Song(3, "01 First.flac", 200000, false)};
    QFile existing(QString::fromStdString(PathOf("01 First.flac")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();

    rlimit saved{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it
    // makes the write fail with an error instead. The handler is replaced before the limit is
    // lowered and put back only after the limit is lifted.
    const auto saved_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const ExportOutcome outcome = Run(folder_.path().toStdString());
    // The limit is lifted straight after the run, before any assertion, so test output and later
    // tests are not cut short by it.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, saved_handler);

    EXPECT_EQ(ExportResult::Failed, outcome.result);
    EXPECT_EQ(PathOf("01 First.flac"), outcome.failed_file) << ExportFailureText(outcome);
    // The partly written file is gone, and the old four-byte file, well under the limit, keeps its
    // content.
    EXPECT_EQ(QStringList{"01 First.flac"}, Entries());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ("kept", existing.readAll().toStdString());
}

}  // namespace
