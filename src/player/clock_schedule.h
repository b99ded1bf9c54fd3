// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "player/title_ticker.h"

struct PlayerState;
struct Settings;

// The 10 ms clock keeps its grid of ticks at origin + k * 10 ms, but a tick
// that can change nothing is not run: the clock sleeps until the first grid
// tick with something due. Waking on a tick that turns out idle is harmless
// (the plain clock runs it too); only a due tick may never be skipped.

inline constexpr uint32_t kClockStepMs = 10;

// Milliseconds from `now` until the earliest moment a tick can have an
// effect: 0 for the very next tick, nothing while no tick can do anything
// until the state changes. `every_tick` is set while a tick-counted thing
// moves (the title ticker) or a rendered block may have changed the
// normalization gain.
std::optional<uint32_t> ClockDueInMs(const PlayerState& state, const Settings& settings,
                                     uint32_t now, bool every_tick);

// Where the clock's grid stands: the index of the last tick run and the
// grid's origin (ticks wrap at 2^32 ms). While paused the clock sleeps
// between the blink's changes; the ticks slept through are counted into
// BlinkCounter at the next tick, as if each had run.
struct ClockGrid {
    uint32_t origin = 0;
    uint32_t last_run = 0;  // index of the last tick run
    bool blink_counting = false;
    uint32_t blink_counted_through = 0;  // the last tick BlinkCounter includes
    int32_t blink_left_at = 0;           // BlinkCounter as the grid last saw it

    // Before the tick that fires at `now`: marks it run and counts the pause
    // blink's ticks slept through.
    void BeginTick(PlayerState& state, uint32_t now);
    // Before each scheduling at `now`: a blink that starts or restarts
    // counts from the next tick on.
    void Settle(const PlayerState& state, uint32_t now);

    // The index of the grid tick that a tick firing at `now` belongs to.
    uint32_t IndexAt(uint32_t now) const { return (now - origin) / kClockStepMs; }
    uint32_t TimeOf(uint32_t index) const { return origin + index * kClockStepMs; }

    // The first tick after the last one run that falls `due_in_ms` or more
    // after `now`.
    uint32_t FirstTickFrom(uint32_t now, uint32_t due_in_ms) const;

    // How long the clock sleeps from `now`: until the first grid tick with
    // something due, or for good (nothing) until something changes.
    std::optional<uint32_t> WaitMs(const PlayerState& state, const Settings& settings, uint32_t now,
                                   bool every_tick) const;
};

// A moving title ticker draws at every other tick; the ticks between only
// count. The clock sleeps through such a counting tick and counts it at the
// next tick it runs, so the ticker moves exactly as on the plain clock.
class TickerSleep {
public:
    // Scheduling, with `next_tick` the index of the next grid tick: the
    // index of the first tick at which `ticker` has something to draw,
    // remembering the counting tick it sleeps through, if any.
    uint32_t DueTick(const TitleTicker& ticker, uint32_t next_tick);
    // Before tick `tick` steps the ticker: whether the counting tick slept
    // through is to be counted first. Not when that tick ran after all, or
    // when the ticker changed meanwhile (a new title restarts it).
    bool TakeSlept(const TitleTicker& ticker, uint32_t tick);

    // How long the clock sleeps from `now`: until the grid's first tick with
    // something due (`gain_due`: a block may have changed the gain), or the
    // ticker's next drawing tick when it moves and that comes first.
    std::optional<uint32_t> WaitMs(const ClockGrid& grid, const TitleTicker& ticker,
                                   const PlayerState& state, const Settings& settings, uint32_t now,
                                   bool gain_due);

    // The ticker is stepped elsewhere for a while: nothing slept is owed.
    void Forget() { sleeping_through_ = false; }

private:
    bool sleeping_through_ = false;
    uint32_t slept_tick_ = 0;
    TitleTicker left_as_;
};

// While the level meter's frames run, the ticker is stepped at each frame for
// the grid ticks that passed since its last step, and the clock does not wake
// for it: the frame is drawn anyway, and the title joins its paint.
class TickerCatchUp {
public:
    // Frames come about every 15 ms, so a frame owes one or two steps, three
    // when late. Ticks beyond that were a stall, and are lost as the plain
    // clock loses late ticks.
    static constexpr uint32_t kMaxSteps = 3;

    // The steps owed at grid tick `tick` (the last one passed), now taken.
    uint32_t TakeStepsThrough(uint32_t tick);
    // The ticker was stepped for, or restarted during, tick `tick`: only
    // later ticks step it.
    void SteppedThrough(uint32_t tick) { through_ = tick; }

private:
    uint32_t through_ = 0;
};

// The steps the clock's tick `tick` gives the ticker while the frames do not
// step it: its own and a counting tick slept through before it, but none for
// a tick the frames already stepped it for (frames that stopped just now).
uint32_t TickerStepsAtTick(TickerCatchUp& catch_up, TickerSleep& sleep, const TitleTicker& ticker,
                           uint32_t tick);

// The normalization gain can change only as a block is rendered. The
// rendering thread tells each block's gain; a change raises the notice, and
// the first change while none is pending asks to wake the clock for its
// next tick, which takes the notice and asks the gain.
class GainNotice {
public:
    // Rendering thread. Whether the clock must be woken.
    bool BlockRendered(int32_t gain) {
        if (last_block_gain_.exchange(gain) == gain) return false;
        return !pending_.exchange(true);
    }
    // UI thread: the gain must be asked at the next tick (normalization turned on).
    void Raise() { pending_ = true; }
    bool Pending() const { return pending_; }
    // The tick about to ask the gain.
    bool Take() { return pending_.exchange(false); }

private:
    std::atomic<bool> pending_{true};
    std::atomic<int32_t> last_block_gain_{-1};
};
