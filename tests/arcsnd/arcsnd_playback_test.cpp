// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine_harness.h"

namespace {

using namespace std::chrono_literals;

constexpr size_t kBlock = 441;  // frames per audio event at 44.1 kHz

class PlaybackTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(0, Load("alphsqd"));
        recorder_.Clear();
    }
};

// Checks every audio event, not only the first, and skips events of other types.
TEST_F(PlaybackTest, AudioComesInBlocksOfTenMilliseconds) {
    // Four blocks are 1764 frames, or 40 ms.
    ASSERT_TRUE(PumpFrames(4 * kBlock));
    for (const EventRecord& event : recorder_.Events()) {
        if (event.type == ARCSND_EVENT_AUDIO) {
            EXPECT_EQ(static_cast<int32_t>(kBlock), event.count);
        }
    }
    // The range is in frames, from the first frame to the last one recorded, so the peaks cover
    // every frame since the clear in SetUp.
    const Peaks peaks = PeaksOf(recorder_.Audio(), 0, recorder_.AudioFrames());
    EXPECT_GT(peaks.left, 1000) << "the song is audible";
    EXPECT_GT(peaks.right, 1000);
}

TEST_F(PlaybackTest, EndingSongReportsItsEndOnce) {
    // The clear that follows keeps the start command's own events out, so the end count below
    // begins at zero.
    Engine().run(ARCSND_CMD_START_SONG, 1);  // a two-bar jingle
    recorder_.Clear();
    ASSERT_TRUE(PumpUntil([&] { return recorder_.Count(ARCSND_EVENT_SONG_ENDED) > 0; }, 15s));
    const size_t frames_at_end = recorder_.AudioFrames();
    EXPECT_GT(frames_at_end, 44100u) << "two bars last more than a second";
    const std::vector<EventRecord> events = recorder_.Events();
    // The last event recorded is the end itself, so the one just before it must be the audio block
    // in which the song ran out.
    EXPECT_EQ(ARCSND_EVENT_AUDIO, events[events.size() - 2].type) << "the end follows its block";

    // PumpFrames and PumpUntil targets count total recorded frames, so this waits until half a
    // second (22050 frames) more has come after the end.
    PumpUntil([&] { return recorder_.AudioFrames() > frames_at_end + 44100 / 2; }, 5s);
    EXPECT_EQ(1, recorder_.Count(ARCSND_EVENT_SONG_ENDED));
    EXPECT_GT(recorder_.AudioFrames(), frames_at_end) << "silence goes on after the end";
}

TEST_F(PlaybackTest, SongNumberWithoutASongEndsAtOnce) {
    // Even with no song behind the number, an end event must come, and within less than a second.
    Engine().run(ARCSND_CMD_START_SONG, 7);  // a gap in the numbering
    recorder_.Clear();
    ASSERT_TRUE(PumpUntil([&] { return recorder_.Count(ARCSND_EVENT_SONG_ENDED) > 0; }, 5s));
    const std::vector<int16_t> audio = recorder_.Audio();
    // audio.size() / 2 is the number of frames, because left and right samples are interleaved.
    EXPECT_EQ(0, PeaksOf(audio, 0, audio.size() / 2).left);
    EXPECT_LT(audio.size() / 2, 44100u);
}

TEST_F(PlaybackTest, LoopingSongNeverEnds) {
    Engine().run(ARCSND_CMD_START_SONG, 5);  // loops over one bar, at most 2.2 s
    recorder_.Clear();
    // Five seconds is more than twice the loop's longest length of 2.2 s, so the loop must have
    // come round at least twice.
    ASSERT_TRUE(PumpFrames(5 * 44100, 15s));
    EXPECT_EQ(0, recorder_.Count(ARCSND_EVENT_SONG_ENDED));
    // The loop comes round: the last second still sounds.
    const std::vector<int16_t> audio = recorder_.Audio();
    // The window starts 44100 frames before the last frame, so it covers the final second of the
    // recording.
    EXPECT_GT(PeaksOf(audio, audio.size() / 2 - 44100, audio.size() / 2).left, 1000);
}

TEST_F(PlaybackTest, HaltStopsAudioAndResumeContinues) {
    // One block first, so playback is running when the halt arrives.
    ASSERT_TRUE(PumpFrames(kBlock));
    Engine().run(ARCSND_CMD_HALT, 0);
    const size_t frames = recorder_.AudioFrames();
    // The predicate never holds, so this just pumps for the full 200 ms; any audio made while
    // halted would raise the frame count.
    PumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(frames, recorder_.AudioFrames());
    Engine().run(ARCSND_CMD_RESUME, 0);
    // The target is a total: one block beyond the frames recorded at the halt.
    EXPECT_TRUE(PumpFrames(frames + kBlock));
}

// Each mix setting against the same song rendered at the defaults: songs
// render the same samples every time they start.
struct LevelCase {
    const char* name;
    int32_t option;
    int32_t value;
    // For example, at Volume25 a reference sample of 1000 must come out as 250, within 1.
    double expected_ratio;  // of each sample to the reference, from the second block on
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

class LevelTest : public PlaybackTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTest, ScalesEverySample) {
    constexpr size_t kFrames = 8820;
    const std::vector<int16_t> reference = RenderSong(3, kFrames);
    const std::vector<int16_t> scaled =
        RenderSong(3, kFrames, [] { Engine().setoption(GetParam().option, GetParam().value); });
    ASSERT_EQ(reference.size(), scaled.size());
    // Samples are interleaved left and right, so index 2 * kBlock = 882 is the first sample of the
    // second 441-frame block.
    for (size_t i = 2 * kBlock; i < reference.size(); ++i) {
        ASSERT_NEAR(reference[i] * GetParam().expected_ratio, scaled[i], 1.0) << "sample " << i;
    }
    // A silent reference would match any ratio, so the song must actually be loud here.
    EXPECT_GT(PeaksOf(reference, 0, kFrames).left, 3000);
}

INSTANTIATE_TEST_SUITE_P(Settings, LevelTest,
                         ::testing::Values(LevelCase{"Volume50", ARCSND_OPT_VOLUME, 50, 0.5},
                                           LevelCase{"Volume25", ARCSND_OPT_VOLUME, 25, 0.25},
                                           LevelCase{"Fade50", ARCSND_OPT_FADE, 50, 0.5},
                                           LevelCase{"Fade0", ARCSND_OPT_FADE, 0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybackTest, FadeAppliesToTheSongPlayingAndEveryNewSongStartsAtFullLevel) {
    // 4410 frames is 100 ms.
    constexpr size_t kFrames = 4410;
    const std::vector<int16_t> reference = RenderSong(3, kFrames);
    const std::vector<int16_t> faded =
        RenderSong(3, kFrames, [] { Engine().setoption(ARCSND_OPT_FADE, 0); });
    // A fade of 0 leaves no left-channel sound from the second block on.
    EXPECT_EQ(0, PeaksOf(faded, kBlock, kFrames).left);
    // The next start is at full level again (after the first block's rise).
    const std::vector<int16_t> next = RenderSong(3, kFrames);
    EXPECT_TRUE(
        std::equal(reference.begin() + 2 * kBlock, reference.end(), next.begin() + 2 * kBlock))
        << "the fade ends with the song";
}

TEST_F(PlaybackTest, StereoMixNarrowsToMono) {
    constexpr size_t kFrames = 8820;
    const std::vector<int16_t> stereo = RenderSong(3, kFrames);
    size_t differing = 0;
    // Even indices are left and odd are right; this counts the frames whose two channels differ.
    for (size_t i = 0; i < kFrames; ++i) differing += stereo[2 * i] != stereo[2 * i + 1] ? 1 : 0;
    EXPECT_GT(differing, kFrames / 2) << "voices are placed left and right";

    Engine().setoption(ARCSND_OPT_STEREO_MIX, 100);
    const std::vector<int16_t> mono = RenderSong(3, kFrames);
    for (size_t i = 0; i < kFrames; ++i) ASSERT_EQ(mono[2 * i], mono[2 * i + 1]) << "frame " << i;

    Engine().setoption(ARCSND_OPT_STEREO_MIX, 50);
    const std::vector<int16_t> half = RenderSong(3, kFrames);
    for (size_t i = 0; i < kFrames; ++i) {
        const double l = stereo[2 * i];
        const double r = stereo[2 * i + 1];
        // For example, left 1000 and right 200 must give a left sample of 800 at a mix of 50.
        ASSERT_NEAR(0.75 * l + 0.25 * r, half[2 * i], 1.0) << "frame " << i;
    }
}

TEST_F(PlaybackTest, NormalizationLiftsAQuietSongWithoutClipping) {
    constexpr size_t kFrames = 3 * 44100;
    const std::vector<int16_t> plain = RenderSong(4, kFrames);  // a quiet song
    // Only the second half is measured, frames 66150 to 132300.
    const Peaks plain_peaks = PeaksOf(plain, kFrames / 2, kFrames);
    EXPECT_EQ(0, Engine().info_int(ARCSND_INFO_NORMALIZE_GAIN, 0)) << "no gain while off";

    Engine().setoption(ARCSND_OPT_NORMALIZE, 1);
    const std::vector<int16_t> lifted = RenderSong(4, kFrames);
    const Peaks lifted_peaks = PeaksOf(lifted, kFrames / 2, kFrames);
    const int32_t gain = Engine().info_int(ARCSND_INFO_NORMALIZE_GAIN, 0);
    EXPECT_GT(gain, 150);
    // Integer arithmetic: a plain peak of 2000 requires a lifted peak above 3000.
    EXPECT_GT(lifted_peaks.left, plain_peaks.left * 3 / 2);
    // The clipping bound below covers every frame of the render, not only the half measured above.
    const Peaks all = PeaksOf(lifted, 0, kFrames);
    EXPECT_LE(std::max(all.left, all.right), 31130) << "at most 95 % of full scale";
}

TEST_F(PlaybackTest, NormalizerNeverClipsALoudSongEvenAboveFullVolume) {
    Engine().setoption(ARCSND_OPT_NORMALIZE, 1);
    Engine().setoption(ARCSND_OPT_VOLUME, 300);
    const std::vector<int16_t> loud = RenderSong(3, 3 * 44100);
    const Peaks peaks = PeaksOf(loud, 0, loud.size() / 2);
    EXPECT_LE(std::max(peaks.left, peaks.right), 31130);
    // The peak must stay high, so the normaliser holds it under the bound without turning the song
    // right down.
    EXPECT_GT(std::max(peaks.left, peaks.right), 20000);
}

TEST_F(PlaybackTest, NormalizerResetsBetweenSongsUnlessKept) {
    Engine().setoption(ARCSND_OPT_NORMALIZE, 1);
    RenderSong(4, 2 * 44100);
    const int32_t lifted = Engine().info_int(ARCSND_INFO_NORMALIZE_GAIN, 0);
    ASSERT_GT(lifted, 150);

    Engine().setoption(ARCSND_OPT_KEEP_NORMALIZE, 1);
    // With keep on, a new start of the song leaves the gain at least where it was.
    RenderSong(4, kBlock);
    EXPECT_GE(Engine().info_int(ARCSND_INFO_NORMALIZE_GAIN, 0), lifted) << "kept";

    Engine().setoption(ARCSND_OPT_KEEP_NORMALIZE, 0);
    RenderSong(4, kBlock);
    EXPECT_LT(Engine().info_int(ARCSND_INFO_NORMALIZE_GAIN, 0), 110) << "back to unity";
}

// The engine's own fallback, without the test environment's choice of driver.
TEST(AudioDriverFallback, PlaysWhenNoDeviceCanBeOpened) {
    // The last argument 1 replaces any driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // No fixture is used here, so the shared recorder is cleared and set up by hand.
    Recorder& recorder = TheRecorder();
    recorder.Clear();
    recorder.roms_dir = DemoRomsDir();
    Engine().init(nullptr, &RecordingCallback);
    ASSERT_EQ(0, Engine().run(ARCSND_CMD_LOAD, GameIndex("kngtrd")));
    // Beyond the first 100 ms, audio flows only as a device consumes it.
    EXPECT_TRUE(PumpFrames(3 * 4410, 10s));
    Engine().shutdown();
    // Sets the driver back to "dummy" for the tests that run after this one in the same process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
