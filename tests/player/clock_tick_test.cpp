// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/clock_tick.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/player_state.h"
#include "model/settings.h"

namespace {

// What the transport does when the clock asks for the next song.
enum class Next {
    // A next song exists: Advance restarts the clock from 0 and gives the new song
    // next_play_time_ms as its SongPlayTime.
    Starts,   // a next song exists: it starts from 0
    Nothing,  // plain mode at HighestSong
    Stops,    // list mode after the last entry
};

// One SetFadeLevel call, paired with the Elapsed the clock had reached when it sent it, so tests
// check both timing and value.
struct FadeSent {
    int32_t elapsed_ms;
    int32_t level;
};

// A song playing from `start_tick`, a clock ticking every 10 ms, and a host
// that records what the tick asked of the window and the engine.
class ClockRig : public ClockHost {
public:
    // Sets up a song that has just begun: playing, not paused, blink at rest, no normalization,
    // with the default play time in use.
    explicit ClockRig(uint32_t start_tick = 1000) : now_(start_tick) {
        settings.USE_DEFAULT_TIME = true;
        state.Normalizing = false;
        state.Playing = true;
        state.Paused = false;
        state.StatusGlyph = kGlyphPlaying;
        state.StartTick = start_tick;
        state.Elapsed = 0;
        state.BlinkCounter = 0;
    }

    // Ticks every 10 ms until `ms` have passed since the rig's start.
    void RunFor(uint32_t ms) {
        // end is computed in uint32_t and compared with != rather than <, so the loop keeps
        // working when now_ wraps past 0xFFFFFFFF. ms must be a multiple of 10, or now_ steps over
        // end and keeps ticking far past it.
        const uint32_t end = now_ + ms;
        while (now_ != end) {
            now_ += 10;
            // The rig only supplies the tick count and the host callbacks; elapsed time comes from
            // the ticks against state.StartTick, which Advance and the pause test move.
            ClockTick(state, settings, now_, *this);
        }
    }

    // List mode and plain mode are counted apart so a test can tell which path the clock took;
    // both share Advance.
    void NextInList() override {
        ++list_advances;
        Advance();
    }
    void NextSong() override {
        ++advances;
        Advance();
    }
    void RedrawDigits() override { ++redraws; }
    void SetFadeLevel(int32_t level) override { fades.push_back({state.Elapsed, level}); }
    // Always reports a notice; NormalizationGain answers 0, so gain_queries only counts how often
    // the clock asks.
    bool TakeGainNotice() override { return true; }
    int32_t NormalizationGain() override {
        ++gain_queries;
        return 0;
    }
    void ShowGainText(const std::string&) override {}

    Settings settings;
    PlayerState state;
    // Decides what Advance does. The default next_play_time_ms of 0 gives a next song without its
    // own time, as the first ClockTick test's second song shows.
    Next next = Next::Starts;
    int32_t next_play_time_ms = 0;
    std::vector<int32_t> advanced_at_ms;  // Elapsed when each advance was asked
    int advances = 0;
    int list_advances = 0;
    int redraws = 0;
    int gain_queries = 0;
    std::vector<FadeSent> fades;

    uint32_t Now() const { return now_; }

private:
    // Nothing leaves the song running, so the clock keeps asking. Stops clears Playing but still
    // resets the clock. Starts restarts the clock at the current tick with the display at 00:00.
    void Advance() {
        advanced_at_ms.push_back(state.Elapsed);
        if (next == Next::Nothing) return;
        if (next == Next::Stops) state.Playing = false;
        // Stops keeps the old SongPlayTime; only Starts installs the next song's time.
        state.SongPlayTime = next == Next::Starts ? next_play_time_ms : state.SongPlayTime;
        state.Elapsed = 0;
        state.StartTick = now_;
        state.Minutes = "00";
        state.Seconds = "00";
    }

    uint32_t now_;
};

// The second argument is 0 and the default settings hold, so the window ends at 90000 ms: 100 with
// 10 s left, falling to 0 with 1 s left.
TEST(FadeLevel, FollowsTheLogCurveOverTheLastTenSeconds) {
    Settings settings;
    settings.USE_DEFAULT_TIME = true;
    const struct {
        int32_t rem_ms;
        int32_t level;
    } table[] = {{10000, 100}, {9000, 69}, {7000, 40}, {5000, 22}, {3000, 10},
                 {2000, 5},    {1500, 2},  {1100, 1},  {1000, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.rem_ms);
        EXPECT_EQ(row.level, FadeLevel(90000 - row.rem_ms, 0, settings));
    }
    // Just over 10 s left is outside the window and gives no value, not 100.
    EXPECT_EQ(std::nullopt, FadeLevel(90000 - 10001, 0, settings)) << "before the fade window";
    EXPECT_EQ(0, FadeLevel(90000 - 999, 0, settings)) << "the last second is silent";
    EXPECT_EQ(std::nullopt, FadeLevel(90000, 0, settings)) << "once the default time has passed";

    // With a length of 1000, only the silent last second remains: nothing with 1000 ms left, 0
    // with 500 ms left.
    settings.FADEOUT_LENGTH = 1000;
    EXPECT_EQ(std::nullopt, FadeLevel(90000 - 1000, 0, settings)) << "no fade phase";
    EXPECT_EQ(0, FadeLevel(90000 - 500, 0, settings));
}

TEST(ClockTick, UntimedSongFadesFromEightySecondsAndAdvancesAtTheDefaultTime) {
    // Starting just before the tick counter wraps: the clock must not notice.
    ClockRig rig(0xFFFFFFFFu - 50000);
    // The start lies 50000 ms before the 32-bit tick count wraps, so the wrap falls 50 s into the
    // song.
    rig.RunFor(90000);

    // Exactly one advance, at the 90000 ms default, because the song has no time of its own.
    ASSERT_EQ(std::vector<int32_t>{90000}, rig.advanced_at_ms);
    ASSERT_FALSE(rig.fades.empty());
    EXPECT_EQ(80000, rig.fades.front().elapsed_ms) << "nothing is sent before the window";
    EXPECT_EQ(100, rig.fades.front().level);
    int32_t previous_level = 100;
    for (const FadeSent& sent : rig.fades) {
        SCOPED_TRACE(sent.elapsed_ms);
        // Levels are sent only on 100 ms boundaries of Elapsed.
        EXPECT_EQ(0, sent.elapsed_ms % 100) << "at most every 100 ms";
        EXPECT_LE(sent.level, previous_level);
        // From 89000 ms, one second before the default time, the level is 0.
        if (sent.elapsed_ms >= 89000) {
            EXPECT_EQ(0, sent.level);
        }
        previous_level = sent.level;
    }
    EXPECT_EQ(89900, rig.fades.back().elapsed_ms) << "stays 0 until the advance";

    // The next song starts at full level and is not faded until its own window.
    rig.fades.clear();
    // Five seconds into the new song: Seconds reads "05", so Advance's restart of StartTick and
    // Elapsed took effect.
    rig.RunFor(5000);
    EXPECT_TRUE(rig.fades.empty());
    EXPECT_EQ("05", rig.state.Seconds);
}

TEST(ClockTick, SongsWithTheirOwnTimeAdvanceThenAndAreNeverFaded) {
    const struct {
        const char* name;
        int32_t play_time_ms;
    } songs[] = {{"shorter than the default time", 60000},
                 {"longer than the default time", 120000}};
    for (const auto& song : songs) {
        SCOPED_TRACE(song.name);
        ClockRig rig;
        rig.settings.DEFAULT_PLAYTIME = 90000;
        rig.state.SongPlayTime = song.play_time_ms;
        rig.RunFor(static_cast<uint32_t>(song.play_time_ms));

        EXPECT_EQ(std::vector<int32_t>{song.play_time_ms}, rig.advanced_at_ms);
        // Levels are sent every 100 ms from the song's start, all at full level. For 60000 that is
        // 100, 200 … 59900, which is 599 calls: 60000 itself advances instead, and Elapsed 0 is
        // never ticked.
        ASSERT_EQ(static_cast<size_t>(song.play_time_ms / 100 - 1), rig.fades.size())
            << "a value every 100 ms up to the advance";
        for (const FadeSent& sent : rig.fades) EXPECT_EQ(100, sent.level) << sent.elapsed_ms;
    }
}

TEST(ClockTick, WithoutAutomaticAdvanceNothingMovesOnOrFades) {
    for (const int32_t play_time_ms : {0, 60000}) {
        SCOPED_TRACE(play_time_ms);
        ClockRig rig;
        rig.settings.AUTO_MOVE_ON = false;
        rig.state.SongPlayTime = play_time_ms;
        // 200000 ms is 3:20, hence "03" and "20" below.
        rig.RunFor(200000);
        EXPECT_TRUE(rig.advanced_at_ms.empty());
        for (const FadeSent& sent : rig.fades) EXPECT_EQ(100, sent.level) << sent.elapsed_ms;
        EXPECT_EQ("03", rig.state.Minutes);
        EXPECT_EQ("20", rig.state.Seconds);
    }
}

TEST(ClockTick, ListModeAfterTheLastEntryStopsAndTheClockShowsZero) {
    ClockRig rig;
    rig.state.ListMode = true;
    rig.state.SongPlayTime = 30000;
    rig.next = Next::Stops;
    rig.RunFor(31000);

    EXPECT_EQ(1, rig.list_advances);
    EXPECT_EQ(0, rig.advances);
    EXPECT_FALSE(rig.state.Playing);
    // The advance at 30000 reset Elapsed to 0, and the 1000 ms that follow with Playing false
    // leave it there.
    EXPECT_EQ(0, rig.state.Elapsed);
    EXPECT_EQ("00", rig.state.Seconds);
}

TEST(ClockTick, PlainModeAtTheHighestSongPlaysOn) {
    {
        SCOPED_TRACE("own time: asked again on every tick");
        ClockRig rig;
        rig.next = Next::Nothing;
        rig.state.SongPlayTime = 60000;
        rig.RunFor(70000);
        // Asked on each tick from 60000 to 70000 inclusive, that is 10000 / 10 + 1 = 1001 calls,
        // while Nothing lets the clock run on to 1:10.
        EXPECT_EQ(1001u, rig.advanced_at_ms.size());
        EXPECT_EQ(60000, rig.advanced_at_ms.front());
        EXPECT_EQ("01", rig.state.Minutes);
        EXPECT_EQ("10", rig.state.Seconds);
    }
    {
        SCOPED_TRACE("default time: asked only during its two seconds");
        ClockRig rig;
        rig.next = Next::Nothing;
        rig.RunFor(100000);
        // Asked on each tick from 90000 to 91990, that is 200 calls. After that the song plays on
        // to 1:40 without asking.
        EXPECT_EQ(200u, rig.advanced_at_ms.size());
        EXPECT_EQ(90000, rig.advanced_at_ms.front());
        EXPECT_EQ(91990, rig.advanced_at_ms.back());
        EXPECT_EQ(89900, rig.fades.back().elapsed_ms) << "no value after the default time";
        EXPECT_EQ("40", rig.state.Seconds);
    }
}

TEST(ClockTick, PausedAtFortyTwoSecondsContinuesThereAMinuteLaterAndBlinksMeanwhile) {
    ClockRig rig;
    rig.settings.AUTO_MOVE_ON = false;
    rig.RunFor(42500);
    ASSERT_EQ("42", rig.state.Seconds);

    // What the pause button does.
    rig.state.Paused = true;
    rig.state.PauseTick = rig.Now();
    rig.state.BlinkCounter = 0;
    rig.redraws = 0;
    std::vector<int32_t> hidden_ticks;
    // 6000 ticks of 10 ms make the minute of pause. hidden_ticks keeps the ticks among the first
    // 350 whose BlinkCounter is at least 100, when the digits are hidden.
    for (int tick = 1; tick <= 6000; ++tick) {
        rig.RunFor(10);
        if (rig.state.BlinkCounter >= 100 && tick <= 350) hidden_ticks.push_back(tick);
    }
    // Elapsed stays frozen at the moment of pausing.
    EXPECT_EQ(42500, rig.state.Elapsed);
    EXPECT_EQ("00", rig.state.Minutes);
    EXPECT_EQ("42", rig.state.Seconds);
    EXPECT_EQ(100, hidden_ticks.front()) << "the time shows for 1.00 s";
    EXPECT_EQ(150u, hidden_ticks.size()) << "and hides for 0.75 s, twice in 350 ticks";
    // Tick 174 is the 75th hidden tick and ends the first hidden run. The second run is ticks 275
    // to 349.
    EXPECT_EQ(174, hidden_ticks[74]);
    // Hidden at ticks 100 + 175k, shown again at 175k: 34 of each in 6000 ticks.
    EXPECT_EQ(68, rig.redraws) << "redrawn only when the time hides or shows";

    // What resuming does.
    rig.state.StartTick += rig.Now() - rig.state.PauseTick;
    rig.state.Paused = false;
    rig.RunFor(10);
    EXPECT_EQ(0, rig.state.BlinkCounter);
    // 42500 + 10: the minute of pause is not counted, because StartTick moved forward by it.
    EXPECT_EQ(42510, rig.state.Elapsed);
    EXPECT_EQ("42", rig.state.Seconds);
    // 490 ms more reach 43000, the next second.
    rig.RunFor(490);
    EXPECT_EQ("43", rig.state.Seconds);
}

TEST(ClockTick, AfterAnHourTheClockStandsAtZero) {
    ClockRig rig;
    rig.settings.AUTO_MOVE_ON = false;
    // 3599990 ms is 59:59.99.
    rig.RunFor(3599990);
    EXPECT_EQ("59", rig.state.Minutes);
    EXPECT_EQ("59", rig.state.Seconds);

    // The tick reaching one hour shows 00:00 and leaves Elapsed at 10. The next 5000 ms leave it
    // there.
    rig.RunFor(10);
    EXPECT_EQ(10, rig.state.Elapsed);
    EXPECT_EQ("00", rig.state.Minutes);
    EXPECT_EQ("00", rig.state.Seconds);
    const int redraws = rig.redraws;
    rig.RunFor(5000);
    EXPECT_EQ(10, rig.state.Elapsed);
    EXPECT_EQ(redraws, rig.redraws) << "a standing clock is not redrawn";
}

// The window skips the ticks the clock calls idle: on those a tick must
// change nothing and ask nothing, in whichever state the transport left it.
TEST(ClockIdle, OnlyTicksThatWouldChangeNothingAreIdle) {
    int idle_states = 0;
    for (const bool playing : {false, true})
        for (const bool paused : {false, true})
            for (const int32_t blink : {0, 57})
                for (const bool normalizing : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << "playing " << playing << ", paused " << paused << ", blink "
                                 << blink << ", normalizing " << normalizing);
                    ClockRig rig;
                    rig.state.Playing = playing;
                    rig.state.Paused = paused;
                    rig.state.BlinkCounter = blink;
                    rig.state.Normalizing = normalizing;
                    // Non-idle states are skipped; only idle ones run the checks.
                    if (!ClockIdle(rig.state)) continue;
                    ++idle_states;
                    rig.RunFor(3000);
                    EXPECT_EQ(blink, rig.state.BlinkCounter);
                    // 3000 ms pass, yet Elapsed stays 0: an idle tick does not advance the clock.
                    EXPECT_EQ(0, rig.state.Elapsed);
                    EXPECT_EQ("00", rig.state.Seconds);
                    EXPECT_EQ(0, rig.redraws + rig.gain_queries + rig.advances);
                    EXPECT_TRUE(rig.fades.empty());
                }
    // Stopped, with the blink at rest, paused or not, without normalization.
    EXPECT_EQ(2, idle_states);
}

}  // namespace
