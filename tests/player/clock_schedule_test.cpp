// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/clock_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/player_state.h"
#include "model/settings.h"
#include "player/clock_tick.h"
#include "player/title_ticker.h"

namespace {

// What happens to the player between ticks, at a time in ms after the run's start.
struct Happening {
    uint32_t at_ms;
    std::function<void(class PlayerRun&)> apply;
};

// The player as the window drives it: the transport's state changes, the
// engine's gain after each rendered block and the title ticker, with every
// effect the clock has recorded by the time it happened. Run with
// `sleeping` it wakes only where the schedule says, otherwise every 10 ms.
class PlayerRun : public ClockHost {
public:
    PlayerRun(uint32_t origin, bool sleeping) : origin_(origin), sleeping_(sleeping) {
        settings.AUTO_MOVE_ON = true;
        settings.USE_DEFAULT_TIME = true;
        settings.DEFAULT_PLAYTIME = 6000;
        settings.FADEOUT = true;
        settings.FADEOUT_LENGTH = 3000;
        state.Normalizing = true;
        grid_ = {origin, 0};
    }

    // Runs until `end_ms` after the start, with the happenings (in order)
    // `phase_ms` later against the grid.
    void Run(const std::vector<Happening>& happenings, uint32_t end_ms, uint32_t phase_ms = 0) {
        size_t next = 0;
        now_ = origin_;
        Schedule();
        for (;;) {
            const uint32_t tick_at = next_tick_ ? *next_tick_ : origin_ + end_ms + 1;
            const bool happening_first =
                next < happenings.size() && happenings[next].at_ms + phase_ms <= tick_at - origin_;
            if (!happening_first && tick_at - origin_ > end_ms) break;
            if (happening_first) {
                now_ = origin_ + happenings[next].at_ms + phase_ms;
                happenings[next++].apply(*this);
                Schedule();
            } else {
                now_ = tick_at;
                Tick();
            }
        }
    }

    // The transport (transport.cpp) and the engine's side.
    void StartSong(int32_t play_time_ms) {
        state.Playing = true;
        state.Paused = false;
        state.SongPlayTime = play_time_ms;
        state.Elapsed = 0;
        state.Minutes = "00";
        state.Seconds = "00";
        state.StartTick = now_;
        state.BlinkCounter = 0;
        Record("song");
        Schedule();
    }
    void Pause() {
        state.PauseTick = now_;
        state.BlinkCounter = 0;
        state.Paused = true;
    }
    void Resume() {
        state.StartTick += now_ - state.PauseTick;
        state.Paused = false;
        state.BlinkCounter = 0;
    }
    void Stop() {
        state.Playing = false;
        state.Paused = true;
        state.BlinkCounter = 0;
        state.Elapsed = 0;
    }
    void SetNormalize(bool on) {
        state.Normalizing = on;
        gain_notice_.Raise();
    }
    // A rendered block; the run schedules after every happening, woken or not.
    void Block(int32_t gain) {
        engine_gain_ = gain;
        gain_notice_.BlockRendered(gain);
    }
    void StartTicker() {
        RestartTicker(ticker_, 400, 200);
        catch_up_.SteppedThrough(grid_.last_run);
    }

    void NextInList() override { StartSong(next_play_time_ms); }
    void NextSong() override { StartSong(next_play_time_ms); }
    void RedrawDigits() override {
        Record("digits " + state.Minutes + ":" + state.Seconds +
               (state.BlinkCounter >= 100 ? " hidden" : ""));
    }
    void SetFadeLevel(int32_t level) override { Record("fade " + std::to_string(level)); }
    bool TakeGainNotice() override { return gain_notice_.Take() || !sleeping_; }
    int32_t NormalizationGain() override { return engine_gain_; }
    void ShowGainText(const std::string& text) override { Record(text); }

    Settings settings;
    PlayerState state;
    int32_t next_play_time_ms = 0;
    std::vector<std::string> effects;
    int ticks_run = 0;

private:
    void Record(const std::string& what) {
        effects.push_back(std::to_string(now_ - origin_) + " " + what);
    }

    // The window's OnClockTick.
    void Tick() {
        ++ticks_run;
        if (sleeping_)
            grid_.BeginTick(state, now_);
        else
            grid_.last_run = grid_.IndexAt(now_);
        const uint32_t steps =
            sleeping_ ? TickerStepsAtTick(catch_up_, ticker_sleep_, ticker_, grid_.last_run) : 1;
        for (uint32_t step = 0; step < steps; ++step) StepTickerOnce();
        if (!ClockIdle(state)) ClockTick(state, settings, now_, *this);
        Schedule();
    }

    void StepTickerOnce() {
        if (ticker_.Scrolling) {
            if (const std::optional<int32_t> x = ::StepTicker(ticker_, 300, false))
                Record("ticker " + std::to_string(*x));
        }
    }

    // The window's ScheduleClock.
    void Schedule() {
        if (!sleeping_) {
            next_tick_ = grid_.TimeOf(grid_.last_run + 1);
            return;
        }
        grid_.Settle(state, now_);
        const bool gain_due = state.Normalizing && gain_notice_.Pending();
        const std::optional<uint32_t> wait_ms =
            ticker_sleep_.WaitMs(grid_, ticker_, state, settings, now_, gain_due);
        next_tick_.reset();
        if (wait_ms) next_tick_ = now_ + *wait_ms;
    }

    uint32_t origin_;
    bool sleeping_;
    uint32_t now_ = 0;
    ClockGrid grid_;
    std::optional<uint32_t> next_tick_;
    TitleTicker ticker_;
    TickerSleep ticker_sleep_;
    TickerCatchUp catch_up_;
    GainNotice gain_notice_;
    int32_t engine_gain_ = 0;
};

// Twenty-five seconds of use: an untimed song that fades and is moved on at
// the default time, songs with their own odd play time moved on by the clock,
// a pause across two blinks with normalization switched off and on during
// it, normalization off and on while playing, blocks every 23 ms
// (none while paused) that now and then lift the gain, a title that scrolls
// once, a song chosen by hand, a stop and a quiet end.
std::vector<Happening> AfternoonOfListening() {
    std::vector<Happening> happenings;
    auto at = [&](uint32_t ms, std::function<void(PlayerRun&)> apply) {
        happenings.push_back({ms, std::move(apply)});
    };
    at(7, [](PlayerRun& run) {
        run.next_play_time_ms = 2345;
        run.StartSong(0);
    });
    for (uint32_t ms = 31; ms < 23500; ms += 23) {
        if (ms >= 9001 && ms < 11214) continue;
        // The last lift falls while the title scrolls: its notices reschedule
        // the clock between the ticker's ticks.
        const bool lifting =
            (ms >= 2000 && ms < 3000) || (ms >= 14000 && ms < 15000) || (ms >= 16500 && ms < 17500);
        const int32_t gain = lifting ? 120 + static_cast<int32_t>(ms / 69) % 40 : 120;
        at(ms, [gain](PlayerRun& run) { run.Block(gain); });
    }
    at(9001, [](PlayerRun& run) { run.Pause(); });
    at(10007, [](PlayerRun& run) { run.SetNormalize(false); });
    at(10555, [](PlayerRun& run) { run.SetNormalize(true); });
    at(11214, [](PlayerRun& run) { run.Resume(); });
    at(13005, [](PlayerRun& run) { run.SetNormalize(false); });
    at(14346, [](PlayerRun& run) { run.SetNormalize(true); });
    at(16203, [](PlayerRun& run) { run.StartTicker(); });
    at(19004, [](PlayerRun& run) {
        run.next_play_time_ms = 0;
        run.StartSong(0);
    });
    at(23500, [](PlayerRun& run) { run.Stop(); });
    std::stable_sort(happenings.begin(), happenings.end(),
                     [](const Happening& a, const Happening& b) { return a.at_ms < b.at_ms; });
    return happenings;
}

TEST(ClockSchedule, SleepingClockHasEveryEffectOfThePlainClockAtTheSameTick) {
    const std::vector<Happening> happenings = AfternoonOfListening();
    // Happenings at each phase of the grid (9: on grid ticks), and a tick
    // counter about to wrap.
    const struct {
        uint32_t origin;
        uint32_t phase_ms;
    } runs[] = {{1000, 0}, {1000, 3}, {1000, 5}, {1000, 9}, {0xFFFFFFFFu - 9000, 4}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.phase_ms);
        PlayerRun plain(run.origin, false);
        PlayerRun sleeping(run.origin, true);
        plain.Run(happenings, 25000, run.phase_ms);
        sleeping.Run(happenings, 25000, run.phase_ms);

        EXPECT_EQ(plain.effects, sleeping.effects);
        EXPECT_EQ(2500, plain.ticks_run);
        EXPECT_LT(sleeping.ticks_run, 1250);
    }
}

TEST(ClockSchedule, PlayingWithoutNormalizationWakesTenTimesASecond) {
    PlayerRun run(1000, true);
    run.Run({{5, [](PlayerRun& r) { r.SetNormalize(false); }},
             {7, [](PlayerRun& r) { r.StartSong(0); }}},
            10000);
    // The fade level's 100 ms steps from 107 ms on, nothing else.
    EXPECT_EQ(99, run.ticks_run);
}

TEST(ClockSchedule, PausedClockWakesOnlyWhereTheTimeHidesOrShows) {
    PlayerRun run(1000, true);
    run.Run({{5, [](PlayerRun& r) { r.SetNormalize(false); }},
             {7, [](PlayerRun& r) { r.StartSong(0); }},
             {1003, [](PlayerRun& r) { r.Pause(); }}},
            4503);
    // Nine 100 ms steps, then the ticks 100, 175, 275 and 350 of the blink.
    EXPECT_EQ(13, run.ticks_run);
}

TEST(ClockSchedule, RunExercisesWhatItCompares) {
    // Guards the comparison above against a scenario that shows nothing.
    PlayerRun plain(1000, false);
    plain.Run(AfternoonOfListening(), 25000);
    std::map<std::string, int> kinds;
    for (const std::string& effect : plain.effects)
        kinds[effect.substr(effect.find(' ') + 1, 5)] += 1;
    for (const char* kind : {"song", "digit", "fade ", "Norma", "ticke"}) {
        SCOPED_TRACE(kind);
        EXPECT_GT(kinds[kind], 0);
    }
    EXPECT_GE(kinds["song"], 6) << "four moved on by the clock";
}

TEST(ClockSchedule, ElapsedTimeReadBetweenTicksIsTheTimePlayed) {
    PlayerState state;
    state.StartTick = 5000;
    state.Elapsed = 1200;  // as the last tick left it
    state.Playing = true;
    EXPECT_EQ(1234, ElapsedAt(state, 6234));
    state.Paused = true;
    EXPECT_EQ(1200, ElapsedAt(state, 9999)) << "paused: where the clock stopped";
    state.Playing = false;
    state.Elapsed = 0;
    EXPECT_EQ(0, ElapsedAt(state, 9999));
}

TEST(GainNotice, OnlyAChangedGainWakesTheClockAndOnlyOnceUntilTaken) {
    GainNotice notice;
    EXPECT_TRUE(notice.Take()) << "the first tick asks";
    EXPECT_FALSE(notice.Pending());
    EXPECT_TRUE(notice.BlockRendered(120));
    EXPECT_FALSE(notice.BlockRendered(120)) << "same gain";
    EXPECT_FALSE(notice.BlockRendered(121)) << "a wake is already on its way";
    EXPECT_TRUE(notice.Take());
    EXPECT_FALSE(notice.BlockRendered(121)) << "unchanged since the last block";
    EXPECT_FALSE(notice.Pending());
    EXPECT_TRUE(notice.BlockRendered(119));
    notice.Take();
    notice.Raise();
    EXPECT_TRUE(notice.Pending());
    EXPECT_FALSE(notice.BlockRendered(100)) << "raised by hand: the clock is already set";
}

TEST(ClockSchedule, StoppedPlayerSleepsForGood) {
    PlayerState state;
    Settings settings;
    state.Normalizing = false;
    state.BlinkCounter = 0;
    const ClockGrid grid{5000, 12};
    EXPECT_EQ(std::nullopt, grid.WaitMs(state, settings, 5125, false));
    EXPECT_EQ(5u, grid.WaitMs(state, settings, 5125, true)) << "the next grid tick";
    state.BlinkCounter = -1;
    EXPECT_EQ(5u, grid.WaitMs(state, settings, 5125, false)) << "the counter is reset first";
}

TEST(ClockSchedule, PlayingSleepsToTheNextDueGridTick) {
    Settings settings;
    settings.AUTO_MOVE_ON = true;
    PlayerState state;
    state.Playing = true;
    state.BlinkCounter = 0;
    state.StartTick = 10'004;
    const ClockGrid grid{10'000, 101};  // the last tick ran at 11'010
    const struct {
        int32_t elapsed_ms;  // as the last tick saw it
        uint32_t now;
        int32_t song_play_time_ms;
        std::optional<uint32_t> wait_ms;
    } table[] = {
        {1006, 11'010, 0, 100},    // the 1'100 ms step comes at 11'104: grid tick 11'110
        {1006, 11'013, 0, 97},     // woken in between
        {1006, 11'104, 0, 6},      // the step passed since: the next tick
        {1006, 11'010, 1050, 50},  // own play time at 11'054: grid tick 11'060
        {1006, 11'010, 1003, 10},  // past it and still playing: every tick
        {10, 10'004 + 3'600'050, 0, std::nullopt},  // an hour on the clock stands
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.elapsed_ms);
        SCOPED_TRACE(row.now);
        state.Elapsed = row.elapsed_ms;
        state.SongPlayTime = row.song_play_time_ms;
        EXPECT_EQ(row.wait_ms, grid.WaitMs(state, settings, row.now, false));
    }
}

}  // namespace

TEST(ClockSchedule, ScrollingTitleWakesTheClockEveryOtherTick) {
    PlayerRun run(1000, true);
    run.Run({{5, [](PlayerRun& r) { r.SetNormalize(false); }},
             {7, [](PlayerRun& r) { r.StartSong(0); }},
             {1003, [](PlayerRun& r) { r.StartTicker(); }}},
            3003);
    // Ten 100 ms steps in the first second, then two seconds of the ticker
    // drawing every 20 ms (its resting steps included) and the 100 ms steps
    // that fall between.
    EXPECT_EQ(129, run.ticks_run);
}

// The meter's frames step a moving title for the grid ticks passed since its
// last step: at every frame the ticker stands where the plain clock, stepping
// it at each tick, has it by then. A restart drops the ticks before it, and a
// stall longer than a few ticks loses ticks as the plain clock loses late ones.
TEST(TickerCatchUp, FramesStepTheTickerAsTheTicksThatPassed) {
    struct Case {
        const char* name;
        std::vector<uint32_t> frames_ms;  // since the grid's origin
        std::optional<uint32_t> restart_ms;
        uint32_t steps_at_end;
        bool as_plain_clock_at_each_frame;
    };
    std::vector<uint32_t> steady, late;
    for (uint32_t t = 3; t < 1000; t += 15) steady.push_back(t);
    for (uint32_t t = 9, n = 0; t < 1000; t += (n++ % 3 == 0) ? 21 : 12) late.push_back(t);
    const Case cases[] = {
        {"frames every 15 ms", steady, std::nullopt, 99, true},
        {"late and early frames", late, std::nullopt, late.back() / kClockStepMs, true},
        {"a restart at 404 ms", steady, 404, 99 - 40, false},
        {"a stall of 200 ms", {3, 18, 33, 233, 248}, std::nullopt, 3 + 3 + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickerCatchUp catch_up;
        uint32_t steps = 0;
        bool restarted = false;
        for (const uint32_t frame_ms : c.frames_ms) {
            if (c.restart_ms && !restarted && frame_ms > *c.restart_ms) {
                catch_up.SteppedThrough(*c.restart_ms / kClockStepMs);
                steps = 0;
                restarted = true;
            }
            steps += catch_up.TakeStepsThrough(frame_ms / kClockStepMs);
            if (c.as_plain_clock_at_each_frame) {
                ASSERT_EQ(frame_ms / kClockStepMs, steps) << frame_ms;
            }
        }
        EXPECT_EQ(c.steps_at_end, steps);
        EXPECT_EQ(0u, catch_up.TakeStepsThrough(c.frames_ms.back() / kClockStepMs));
    }
}

// When the frames stop, they step the ticker for the ticks passed, and the
// clock takes over: a counting tick it then sleeps through may be one the
// frames already stepped for, and is not stepped for again.
TEST(TickerCatchUp, TheClockNeverStepsForATickTheFramesDid) {
    TitleTicker ticker;
    RestartTicker(ticker, 400, 200);
    ticker.ScrollDivider = 0;  // its next step only counts
    for (const bool frames_stepped_tick_10 : {false, true}) {
        SCOPED_TRACE(frames_stepped_tick_10);
        TickerCatchUp catch_up;
        TickerSleep sleep;
        catch_up.SteppedThrough(frames_stepped_tick_10 ? 10 : 9);
        EXPECT_EQ(11u, sleep.DueTick(ticker, 10));  // sleeps through tick 10
        EXPECT_EQ(frames_stepped_tick_10 ? 1u : 2u, TickerStepsAtTick(catch_up, sleep, ticker, 11));
    }
}
