// SPDX-License-Identifier: GPL-3.0-or-later
// Moving on from song to song without the user: at a song's end (event 8) in
// plain mode, at a list play time in list mode, and after the default play
// time with its fade-out.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <QtEndian>
#include <algorithm>

#include "demo_list.h"
#include "e2e_fixture.h"
#include "find_widget.h"
#include "platform/ticks.h"
#include "player/player_window.h"
#include "player/switch_icon.h"

namespace {

struct SongEndCase {
    const char* name;
    const char* zip;
    int32_t song;  // a song that ends within seconds
    bool auto_move_on;
    int32_t next_song;  // the song playing after its end; -1 when playback stops
};

void PrintTo(const SongEndCase& c, std::ostream* out) { *out << c.zip << " song " << c.song; }

class SongEnd : public EndToEnd, public ::testing::WithParamInterface<SongEndCase> {};

TEST_P(SongEnd, InPlainMode) {
    const SongEndCase& c = GetParam();
    LoadGame(c.zip);
    ASSERT_TRUE(WaitForGameReady());
    if (State().ListMode) Click(Find<SwitchIcon>(Player(), "list_mode_switch_"));
    ASSERT_FALSE(State().ListMode);
    if (program_->settings.AUTO_MOVE_ON != c.auto_move_on)
        Click(Find<SwitchIcon>(Player(), "auto_move_switch_"));
    ASSERT_EQ(c.auto_move_on, program_->settings.AUTO_MOVE_ON);
    // Step to the song as the user does.
    for (int presses = 0; State().CurrentSong != c.song && presses < 300; ++presses)
        Click(State().CurrentSong < c.song ? Find<QToolButton>(Player(), "next_button_")
                                           : Find<QToolButton>(Player(), "previous_button_"));
    ASSERT_EQ(c.song, State().CurrentSong);
    ASSERT_TRUE(State().Playing);
    const int64_t ends_before = events_->Events(8);

    if (c.next_song != -1) {
        ASSERT_TRUE(WaitFor([this, c] { return State().CurrentSong == c.next_song; }));
        EXPECT_TRUE(State().Playing);
        EXPECT_FALSE(State().Paused);
        EXPECT_EQ(kGlyphPlaying, State().StatusGlyph);
        EXPECT_TRUE(OutputRuns());
    } else {
        ASSERT_TRUE(WaitFor([this] { return !State().Playing; }));
        EXPECT_EQ(c.song, State().CurrentSong);
        EXPECT_TRUE(State().Paused);
        EXPECT_EQ(kGlyphStopped, State().StatusGlyph);
    }
    EXPECT_LT(ends_before, events_->Events(8));
}

// kngtrd's song 19 has no line of its own in its list (it is hidden), so no
// play time; alphsqd's song 1 has one, which in plain mode means the song
// stops when it ends.
INSTANTIATE_TEST_SUITE_P(
    EndToEnd, SongEnd,
    ::testing::Values(SongEndCase{"WithoutPlayTimeMovesOn", "kngtrd", 19, true, 20},
                      SongEndCase{"WithoutAutoMoveStops", "kngtrd", 19, false, -1},
                      SongEndCase{"WithAPlayTimeStops", "alphsqd", 1, true, -1}),
    [](const ::testing::TestParamInfo<SongEndCase>& info) { return info.param.name; });

// A demo list in the quick-advance style: version 1 said aloud, and songs
// that play for a few seconds. Its zip must be there to load.
struct QuickList {
    QString zip;
    DemoList list;
};

QuickList FindQuickAdvanceList(const QString& app_dir) {
    const QDir lists(app_dir + "/lists/en");
    for (const QString& file : lists.entryList({"*.lst"}, QDir::Files, QDir::Name)) {
        const QString zip = file.chopped(4);
        if (!QFile::exists(app_dir + "/roms/" + zip + ".zip")) continue;
        DemoList list = ReadDemoList(lists.path(), zip);
        if (!list.version_1 || list.songs.size() < 2) continue;
        const bool quick = list.default_song == list.songs[0].song &&
                           list.songs[0].play_time_ms > 0 && list.songs[0].play_time_ms <= 10000 &&
                           list.songs[1].play_time_ms > 0;
        if (quick) return {zip, std::move(list)};
    }
    return {};
}

TEST_F(EndToEnd, ListModeMovesOnWhenThePlayTimeIsReached) {
    const QuickList quick = FindQuickAdvanceList(AppPath(""));
    ASSERT_FALSE(quick.zip.isEmpty()) << "no quick-advance list in the demo library";
    const DemoSong& first = quick.list.songs[0];
    const DemoSong& second = quick.list.songs[1];
    SCOPED_TRACE(quick.zip.toStdString());

    LoadGame(quick.zip.toStdString());
    ASSERT_TRUE(WaitForGameReady());
    ASSERT_TRUE(State().ListMode);
    ASSERT_EQ(first.song, State().CurrentSong);
    EXPECT_EQ(first.play_time_ms, State().SongPlayTime);
    const uint32_t first_start_tick = State().StartTick;

    ASSERT_TRUE(WaitFor([this, &first] { return State().CurrentSong != first.song; },
                        first.play_time_ms + 20000));
    const uint32_t first_played_ms = Ticks::Since(first_start_tick, Ticks::Now());
    EXPECT_EQ(second.song, State().CurrentSong);
    EXPECT_EQ(second.play_time_ms, State().SongPlayTime);
    EXPECT_TRUE(State().Playing);
    EXPECT_FALSE(State().Paused);
    ASSERT_GE(State().ListPosition, 0);
    EXPECT_EQ(second.song, program_->track_list[static_cast<size_t>(State().ListPosition)].Song);
    // Not before its time.
    EXPECT_GE(first_played_ms, static_cast<uint32_t>(first.play_time_ms));
}

// Sound samples of a WAV file as the engine writes it (44-byte header).
std::vector<int16_t> WavSamples(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll().mid(44);
    std::vector<int16_t> samples(static_cast<size_t>(data.size()) / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(data.constData() + 2 * i);
    return samples;
}

bool AnySound(const std::vector<int16_t>& samples, size_t from, size_t to) {
    return std::any_of(samples.begin() + static_cast<ptrdiff_t>(from),
                       samples.begin() + static_cast<ptrdiff_t>(to),
                       [](int16_t sample) { return sample != 0; });
}

// pixpuzl's first song loops and its list gives it no play time: the default
// play time ends it, after a fade whose last second is silent. Recorded, so
// that what the engine made of the fade can be heard in the file.
TEST_F(EndToEnd, DefaultPlayTimeFadesTheSongOutAndMovesOn) {
    const DemoList list = ReadDemoList(AppPath("lists/en"), "pixpuzl");
    ASSERT_NE(-1, list.default_song);
    const int32_t next_song = list.SongAfter(list.default_song);
    ASSERT_NE(-1, next_song);
    Settings& settings = program_->settings;
    settings.USE_DEFAULT_TIME = true;
    settings.DEFAULT_PLAYTIME = 3000;
    settings.FADEOUT = true;
    settings.FADEOUT_LENGTH = 2000;
    LoadGame("pixpuzl");
    ASSERT_TRUE(WaitForGameReady());
    ASSERT_TRUE(State().ListMode);
    ASSERT_EQ(0, State().SongPlayTime);

    Click(Find<QToolButton>(
        Player(), "record_button_"));  // stops: the recording starts with the song's beginning
    ASSERT_TRUE(State().WavLogging);
    Click(Find<QToolButton>(Player(), "play_button_"));
    const int64_t ends_before = events_->Events(8);
    ASSERT_TRUE(WaitFor([this, next_song] { return State().CurrentSong == next_song; }));
    EXPECT_TRUE(State().Playing);
    EXPECT_EQ(ends_before, events_->Events(8));  // the clock moved on, not a song end
    Click(Find<QToolButton>(Player(), "stop_button_"));
    Click(Find<QToolButton>(Player(), "record_button_"));

    const std::vector<int16_t> samples = WavSamples(
        AppPath(QString("waves/pixpuzl-%1.wav").arg(list.default_song, 3, 10, QChar('0'))));
    constexpr size_t kSamplesPerSecond = 44100 * 2;
    ASSERT_GT(samples.size(), 2 * kSamplesPerSecond);
    EXPECT_TRUE(AnySound(samples, 0, kSamplesPerSecond / 2));
    // The last 300 ms lie well inside the silent last second.
    EXPECT_FALSE(AnySound(samples, samples.size() - kSamplesPerSecond * 3 / 10, samples.size()));
}

}  // namespace
