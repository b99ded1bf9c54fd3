// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/clock_schedule.h"

#include <algorithm>

#include "model/player_state.h"
#include "model/settings.h"
#include "platform/ticks.h"
#include "player/clock_tick.h"

namespace {

constexpr uint32_t kOneHourMs = 3'600'000;
// The fade level is sent, and the shown second can change, only where the
// elapsed time crosses a multiple of this.
constexpr int32_t kFadeStepMs = 100;

// The first elapsed time after `elapsed_ms` at which the song may be moved
// on: its own play time or the default one.
std::optional<int32_t> NextAdvanceAt(int32_t elapsed_ms, const PlayerState& state,
                                     const Settings& settings) {
    if (!settings.AUTO_MOVE_ON) return std::nullopt;
    std::optional<int32_t> at;
    auto consider = [&](int32_t threshold_ms) {
        if (threshold_ms > elapsed_ms && (!at || threshold_ms < *at)) at = threshold_ms;
    };
    if (state.SongPlayTime != 0) consider(state.SongPlayTime);
    if (settings.USE_DEFAULT_TIME) consider(settings.DEFAULT_PLAYTIME);
    return at;
}

// Ticks from a blink count of `counter` to the tick that hides or shows the time.
int32_t TicksToBlinkChange(int32_t counter) {
    return std::max(1,
                    (counter < kBlinkHideAtTick ? kBlinkHideAtTick : kBlinkPeriodTicks) - counter);
}

bool BlinkCounts(const PlayerState& state) { return state.Playing && state.Paused; }

}  // namespace

std::optional<uint32_t> ClockDueInMs(const PlayerState& state, const Settings& settings,
                                     uint32_t now, bool every_tick) {
    if (every_tick) return 0;
    // The pause blink counts every tick (ClockGrid sleeps through them).
    if (state.Playing && state.Paused) return 0;
    // The next tick brings a blink counter left over from a pause back to 0.
    if (state.BlinkCounter != 0) return 0;
    if (!state.Playing) return std::nullopt;

    const int32_t elapsed_ms = ElapsedSince(state.StartTick, now);
    // A song past its play time whose advance changed nothing is asked again every tick.
    if (AdvanceDue(elapsed_ms, state.SongPlayTime, settings)) return 0;
    // A step already crossed since the last tick (which saw state.Elapsed).
    if (elapsed_ms / kFadeStepMs != state.Elapsed / kFadeStepMs) return 0;
    // From one hour on the clock's elapsed time stands still.
    if (Ticks::Since(state.StartTick, now) >= kOneHourMs) return std::nullopt;

    int32_t due_ms = (elapsed_ms / kFadeStepMs + 1) * kFadeStepMs;
    if (const std::optional<int32_t> advance_ms = NextAdvanceAt(elapsed_ms, state, settings))
        due_ms = std::min(due_ms, *advance_ms);
    return static_cast<uint32_t>(due_ms - elapsed_ms);
}

uint32_t TickerSleep::DueTick(const TitleTicker& ticker, uint32_t next_tick) {
    // A counting tick already slept through is yet to be counted: the next
    // tick's step draws.
    if (sleeping_through_ && slept_tick_ < next_tick && ticker == left_as_) return next_tick;
    // The step after one that drew only counts.
    sleeping_through_ = ticker.Scrolling && ticker.ScrollDivider == 0;
    if (!sleeping_through_) return next_tick;
    slept_tick_ = next_tick;
    left_as_ = ticker;
    return next_tick + 1;
}

bool TickerSleep::TakeSlept(const TitleTicker& ticker, uint32_t tick) {
    const bool slept = sleeping_through_ && tick > slept_tick_ && ticker == left_as_;
    sleeping_through_ = false;
    return slept;
}

std::optional<uint32_t> TickerSleep::WaitMs(const ClockGrid& grid, const TitleTicker& ticker,
                                            const PlayerState& state, const Settings& settings,
                                            uint32_t now, bool gain_due) {
    const std::optional<uint32_t> wait_ms = grid.WaitMs(state, settings, now, gain_due);
    if (!ticker.Scrolling) return wait_ms;
    const uint32_t ticker_wait_ms = grid.TimeOf(DueTick(ticker, grid.FirstTickFrom(now, 0))) - now;
    return std::min(wait_ms.value_or(ticker_wait_ms), ticker_wait_ms);
}

uint32_t TickerCatchUp::TakeStepsThrough(uint32_t tick) {
    // Signed: a tick before the last step (a restart since) owes nothing.
    const auto owed = static_cast<int32_t>(tick - through_);
    if (owed <= 0) return 0;
    through_ = tick;
    return std::min(static_cast<uint32_t>(owed), kMaxSteps);
}

uint32_t TickerStepsAtTick(TickerCatchUp& catch_up, TickerSleep& sleep, const TitleTicker& ticker,
                           uint32_t tick) {
    const uint32_t owed = catch_up.TakeStepsThrough(tick);
    const uint32_t slept = sleep.TakeSlept(ticker, tick) ? 1 : 0;
    return std::min(owed, 1 + slept);
}

uint32_t ClockGrid::FirstTickFrom(uint32_t now, uint32_t due_in_ms) const {
    const uint32_t due_from_origin = now - origin + due_in_ms;
    const uint32_t index = (due_from_origin + kClockStepMs - 1) / kClockStepMs;
    return std::max(index, last_run + 1);
}

void ClockGrid::BeginTick(PlayerState& state, uint32_t now) {
    last_run = IndexAt(now);
    const bool counts = BlinkCounts(state);
    if (counts && blink_counting && state.BlinkCounter == blink_left_at &&
        last_run > blink_counted_through + 1) {
        const int32_t slept = static_cast<int32_t>(last_run - 1 - blink_counted_through);
        // Ticks a late wake missed never carry the count past a change; they
        // are lost, as the plain clock drops late ticks.
        state.BlinkCounter += std::min(slept, TicksToBlinkChange(state.BlinkCounter) - 1);
    }
    blink_counted_through = last_run;
    blink_counting = counts;
    blink_left_at = state.BlinkCounter;
}

void ClockGrid::Settle(const PlayerState& state, uint32_t now) {
    const bool counts = BlinkCounts(state);
    // Set afresh (a pause, a tick's own step): ticks from now on count.
    if (!counts || !blink_counting || state.BlinkCounter != blink_left_at)
        blink_counted_through = FirstTickFrom(now, 0) - 1;
    blink_counting = counts;
    blink_left_at = state.BlinkCounter;
}

std::optional<uint32_t> ClockGrid::WaitMs(const PlayerState& state, const Settings& settings,
                                          uint32_t now, bool every_tick) const {
    uint32_t tick = 0;
    if (BlinkCounts(state) && !every_tick) {
        const uint32_t change =
            blink_counted_through + static_cast<uint32_t>(TicksToBlinkChange(state.BlinkCounter));
        tick = std::max(change, FirstTickFrom(now, 0));
    } else {
        const std::optional<uint32_t> due_in_ms = ClockDueInMs(state, settings, now, every_tick);
        if (!due_in_ms) return std::nullopt;
        tick = FirstTickFrom(now, *due_in_ms);
    }
    return TimeOf(tick) - now;
}
