// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/fade_curve.h"

struct PlayerState;
struct Settings;

// The playback clock's decisions, one 10 ms tick at a time. Everything here is
// plain data; the window supplies the effects through ClockHost.

// Milliseconds played of a song that started at `start_tick`, read at `now`
// (ticks wrap at 2^32). From one hour on the clock gives up and reports 10 ms.
int32_t ElapsedSince(uint32_t start_tick, uint32_t now);

// The elapsed time a tick at `now` would measure. The clock sleeps between
// the ticks that change something, so state.Elapsed may be up to 100 ms old
// while a song plays; paused or stopped it is the clock's own.
int32_t ElapsedAt(const PlayerState& state, uint32_t now);

// Whether the song has reached its play time (its own, or the default one
// during the 2 s after the default time for songs shorter than that).
bool AdvanceDue(int32_t elapsed_ms, int32_t song_play_time_ms, const Settings& settings);

// The fade level to send now, or nothing when no value is to be sent.
std::optional<int32_t> FadeLevel(int32_t elapsed_ms, int32_t song_play_time_ms,
                                 const Settings& settings);

// "mm" and "ss" of an elapsed time, as the display shows them.
void ClockDigits(int32_t elapsed_ms, std::string& minutes, std::string& seconds);

// The track list window's gain line while normalization is on.
std::string NormalizationGainText(int32_t gain_percent);

// What a tick does to the world outside PlayerState.
class ClockHost {
public:
    virtual ~ClockHost() = default;
    virtual void NextInList() = 0;    // list mode: next entry, or stop at the end
    virtual void NextSong() = 0;      // plain mode: the Next button's action
    virtual void RedrawDigits() = 0;  // the song number display
    virtual void SetFadeLevel(int32_t level) = 0;
    // Whether a rendered block may have changed the normalization gain since
    // it was last asked (taking the notice clears it); the gain is asked only then.
    virtual bool TakeGainNotice() = 0;
    virtual int32_t NormalizationGain() = 0;
    virtual void ShowGainText(const std::string& text) = 0;
};

// While paused the time shows for 100 ticks and hides for 75.
inline constexpr int32_t kBlinkHideAtTick = 100;
inline constexpr int32_t kBlinkPeriodTicks = 175;

// Whether a tick has nothing to do: no song under way, the pause blink at
// rest and no normalization gain to follow. ClockTick would change nothing.
bool ClockIdle(const PlayerState& state);

// One tick after the ticker step: the pause blink, the elapsed time, the
// automatic advance, the shown time, the fade level and the gain. `now` is
// the tick counter's value for this tick.
void ClockTick(PlayerState& state, const Settings& settings, uint32_t now, ClockHost& host);
