// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering off the sound device and muting voices, on the demo boards,
// through the C interface as the program calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine_harness.h"

namespace {

// Output frames per second; kRate frames is one second.
constexpr int32_t kRate = 44100;

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These entries are pointers that the tests call directly, so each one must be present.
        ASSERT_NE(Engine().render, nullptr);
        ASSERT_NE(Engine().voice_count, nullptr);
        ASSERT_NE(Engine().voice_name, nullptr);
        ASSERT_NE(Engine().mute_voice, nullptr);
    }

    // `count` frames of `song` from `first`; `written` gets the result.
    static std::vector<int16_t> Render(int32_t song, int32_t first, int32_t count,
                                       int32_t* written = nullptr) {
        // A nonzero fill pattern, so frames the engine never writes can't pass as silence.
        std::vector<int16_t> frames(2 * static_cast<size_t>(count), int16_t{0x5A5A});
        const int32_t result = Engine().render(song, first, frames.data(), count);
        if (written) *written = result;
        // Trims to the count returned; a refusal (-1) or 0 leaves the vector empty.
        frames.resize(2 * static_cast<size_t>(std::max(result, 0)));
        return frames;
    }

    static std::vector<std::string> VoiceNames() {
        std::vector<std::string> names;
        for (int32_t v = 0; v < Engine().voice_count(); ++v) {
            const char* name = Engine().voice_name(v);
            // A null name becomes "(null)", so comparisons can show it instead of building a
            // string from a null pointer.
            names.push_back(name ? name : "(null)");
        }
        return names;
    }

    static void MuteAll(bool muted) {
        for (int32_t v = 0; v < Engine().voice_count(); ++v) Engine().mute_voice(v, muted ? 1 : 0);
    }
};

bool Silent(const std::vector<int16_t>& frames) {
    // True only when every sample is exactly zero; an empty vector counts as silent.
    return std::all_of(frames.begin(), frames.end(), [](int16_t s) { return s == 0; });
}

// Live playback goes on around a render of the same song and hands the audio
// event the very samples the render gives, normalised or not.
TEST_F(RenderTest, RenderGivesPlaybackSamplesAndLeavesPlaybackAlone) {
    const struct {
        const char* set;
        int32_t song;
        bool normalize;
    } cases[] = {
        {"alphsqd", 3, false}, {"kngtrd", 2, false}, {"gstrm", 16, true}, {"alphsqd", 4, true}};
    constexpr size_t kFrames = kRate;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " song " + std::to_string(c.song));
        // Normalising is set before the load, so the song starts with it already in force.
        Engine().setoption(ARCSND_OPT_NORMALIZE, c.normalize ? 1 : 0);
        ASSERT_EQ(Load(c.set), 0);
        Engine().run(ARCSND_CMD_START_SONG, c.song);
        recorder_.Clear();
        // Playback is a third of a second into the song when the render is asked for.
        ASSERT_TRUE(PumpFrames(kFrames / 3));
        int32_t written = 0;
        // Renders two seconds from frame 0, so the render overlaps the one second of live audio
        // checked below.
        const std::vector<int16_t> rendered = Render(c.song, 0, 2 * kFrames, &written);
        ASSERT_EQ(written, static_cast<int32_t>(2 * kFrames));
        // Playback must go on after the render, up to one second in total since the song started.
        ASSERT_TRUE(PumpFrames(kFrames));
        std::vector<int16_t> live = recorder_.Audio();
        // Keeps 2 * kFrames samples, which is one second of frames; the clear came right after the
        // song started, so this second lines up with frame 0 of the render.
        live.resize(2 * kFrames);
        EXPECT_FALSE(Silent(live));
        EXPECT_TRUE(std::equal(live.begin(), live.end(), rendered.begin()));
    }
}

TEST_F(RenderTest, CallsThatContinueEqualOneCallAndOthersStartAnew) {
    ASSERT_EQ(Load("alphsqd"), 0);
    const std::vector<int16_t> whole = Render(3, 0, 60000);
    ASSERT_EQ(whole.size(), 2u * 60000);

    std::vector<int16_t> pieces;
    int32_t at = 0;
    // The pieces add up to exactly 60000 frames (1 + 440 + 441 + 4097 + 10000 + 45021), and each
    // one starts where the one before it ended.
    for (int32_t count : {1, 440, 441, 4097, 10000, 45021}) {
        const std::vector<int16_t> piece = Render(3, at, count);
        pieces.insert(pieces.end(), piece.begin(), piece.end());
        at += count;
    }
    EXPECT_EQ(pieces, whole);

    // Another song between, a jump back and a jump ahead.
    Render(2, 0, 1000);
    const struct { int32_t first, count; } jumps[] = {{30000, 5000}, {12345, 3000}, {50000, 10000}};
    for (const auto& jump : jumps) {
        const std::vector<int16_t> part = Render(3, jump.first, jump.count);
        ASSERT_EQ(part.size(), 2u * jump.count);
        // Frame `first` sits at sample index 2 * first of the whole render.
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + 2 * jump.first))
            << "from " << jump.first;
    }
}

TEST_F(RenderTest, SongThatEndsGivesFewerFramesThenNone) {
    ASSERT_EQ(Load("alphsqd"), 0);
    int32_t written = 0;
    Render(1, 0, 5 * kRate, &written);  // ends at 2667 ms
    // 2667 ms is 117614 frames; the allowed error is 441 frames, one 10 ms block.
    EXPECT_NEAR(written, 2667 * kRate / 1000, kRate / 100);
    // Asking from the end frame itself gives nothing.
    Render(1, written, 1000, &written);
    EXPECT_EQ(written, 0);
    // 4 * kRate is 176400 frames, well past the end.
    Render(1, 4 * kRate, 1000, &written);
    EXPECT_EQ(written, 0);
}

TEST_F(RenderTest, RefusesWithoutAGameOrWithBadArguments) {
    int16_t frames[20] = {};
    EXPECT_EQ(Engine().render(1, 0, frames, 10), -1) << "no game loaded";

    // A render asked for while a load runs (from the load's own callback).
    int32_t during_load = 0;
    // The hook sees every event; a file request arrives while the load is still running, so the
    // render is attempted in the middle of the load.
    recorder_.hook = [&](int32_t type, void*, int32_t) {
        if (type == ARCSND_EVENT_FILE_WANTED) during_load = Engine().render(1, 0, frames, 10);
    };
    ASSERT_EQ(Load("alphsqd"), 0);
    recorder_.hook = nullptr;
    EXPECT_EQ(during_load, -1);

    const int32_t highest = Engine().info_int(ARCSND_INFO_HIGHEST_SONG, 0);
    const struct {
        int32_t song, first, count;
        bool null_frames;
    } refused[] = {{-1, 0, 10, false},
                   {highest + 1, 0, 10, false},
                   {1, -1, 10, false},
                   {1, 0, -1, false},
                   {1, 0, 10, true}};
    for (const auto& r : refused) {
        EXPECT_EQ(Engine().render(r.song, r.first, r.null_frames ? nullptr : frames, r.count), -1)
            << r.song << " " << r.first << " " << r.count;
    }
    // A count of zero is not refused; it returns 0 frames.
    EXPECT_EQ(Engine().render(1, 0, frames, 0), 0);

    Engine().shutdown();
    EXPECT_EQ(Engine().render(1, 0, frames, 10), -1) << "after shutdown";
    // Starts the engine again with the recording callback, for whatever runs next.
    Engine().init(nullptr, &RecordingCallback);
}

TEST_F(RenderTest, EachBoardNamesItsVoices) {
    // With no game loaded there are no voices.
    EXPECT_EQ(Engine().voice_count(), 0);
    const struct {
        const char* set;
        std::vector<std::string> names;
    } boards[] = {
        {"alphsqd", {"Square 1", "Square 2", "Square 3", "Square 4", "Noise 1", "Noise 2"}},
        {"kngtrd", {"FM 1", "FM 2", "FM 3", "FM 4", "FM 5", "FM 6", "Noise"}},
        {"gstrm", {"PCM 1", "PCM 2", "PCM 3", "PCM 4", "PCM 5", "PCM 6", "PCM 7", "PCM 8"}},
    };
    for (const auto& board : boards) {
        ASSERT_EQ(Load(board.set), 0);
        EXPECT_EQ(VoiceNames(), board.names) << board.set;
        // The first index past the last voice, and -1, both give null.
        EXPECT_EQ(Engine().voice_name(static_cast<int32_t>(board.names.size())), nullptr);
        EXPECT_EQ(Engine().voice_name(-1), nullptr);
    }
}

// Mutes reach playback at once and the render alike; each voice carries a
// part of its own; a load brings every voice back.
TEST_F(RenderTest, MutesSilenceVoicesEverywhereUntilTheNextLoad) {
    for (const char* set : {"alphsqd", "kngtrd", "gstrm"}) {
        SCOPED_TRACE(set);
        ASSERT_EQ(Load(set), 0);
        const int32_t song = Engine().info_int(ARCSND_INFO_DEFAULT_SONG, GameIndex(set));
        const std::vector<int16_t> full = Render(song, 0, 3 * kRate);
        ASSERT_FALSE(Silent(full));

        MuteAll(true);
        // 99 is beyond every board's voice count (at most 8 here), so this call must not unmute
        // anything.
        Engine().mute_voice(99, 0);  // out of range: ignored
        EXPECT_TRUE(Silent(Render(song, 0, 3 * kRate)));
        recorder_.Clear();
        // Half a second of live playback, counted from the clear.
        ASSERT_TRUE(PumpFrames(kRate / 2));
        EXPECT_TRUE(Silent(recorder_.Audio())) << "playback";

        // Each voice that sounds alone is a part of the whole.
        int32_t sounding = 0;
        for (int32_t v = 0; v < Engine().voice_count(); ++v) {
            // Unmutes one voice, renders, and mutes it again, so each render has exactly one voice
            // sounding.
            Engine().mute_voice(v, 0);
            const std::vector<int16_t> alone = Render(song, 0, 3 * kRate);
            if (!Silent(alone)) ++sounding;
            // Even a lone voice that sounds must differ from the full mix.
            EXPECT_NE(alone, full) << "voice " << v;
            Engine().mute_voice(v, 1);
        }
        EXPECT_GE(sounding, 3);

        ASSERT_EQ(Load(set), 0);
        // A new load clears every mute, so the full mix comes back exactly.
        EXPECT_EQ(Render(song, 0, 3 * kRate), full) << "after a new load";
    }
}

// Renders on one thread while another loads games, plays and mutes: every
// render either gives whole frames or is refused, and playback goes on.
TEST_F(RenderTest, RenderBesideLoadsAndMutesOnOtherThreads) {
    ASSERT_EQ(Load("alphsqd"), 0);
    std::atomic<bool> stop{false};
    std::atomic<int32_t> bad_results{0};
    std::atomic<int32_t> renders{0};
    std::thread renderer([&] {
        std::vector<int16_t> frames(2 * 2000);
        // Steps 2000 frames at a time and wraps at five seconds (220500 frames).
        for (int32_t at = 0; !stop.load(); at = (at + 2000) % (kRate * 5)) {
            const int32_t result = Engine().render(1, at, frames.data(), 2000);
            // A valid result is -1 (refused) or between 0 and 2000 frames.
            if (result < -1 || result > 2000) ++bad_results;
            ++renders;
        }
    });
    for (int round = 0; round < 6; ++round) {
        for (const char* set : {"kngtrd", "gstrm", "alphsqd"}) {
            ASSERT_EQ(Load(set), 0);
            // round % 4 is at most 3; every board here has at least 4 voices.
            Engine().mute_voice(round % 4, 1);
            // The target is 2000 frames more than are recorded so far, so playback must keep going
            // across the loads.
            ASSERT_TRUE(PumpFrames(recorder_.AudioFrames() + 2000));
        }
    }
    stop.store(true);
    renderer.join();
    EXPECT_EQ(bad_results.load(), 0);
    EXPECT_GT(renders.load(), 0);
}

}  // namespace
