// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/clock_tick.h"

#include <cmath>
#include <cstdio>

#include "model/player_state.h"
#include "model/settings.h"
#include "platform/ticks.h"

namespace {

constexpr uint32_t kOneHourMs = 3'600'000;
constexpr int32_t kDefaultTimeWindowMs = 2000;
constexpr int32_t kSilentLastMs = kFadeSilentLastMs;

std::string TwoDigits(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2d", value);
    return text;
}

// While paused the time shows for 100 ticks and hides for 75; the display
// needs redrawing at both changes.
void BlinkStep(PlayerState& state, ClockHost& host) {
    if (!(state.Playing && state.Paused)) {
        state.BlinkCounter = 0;
        return;
    }
    state.BlinkCounter += 1;
    if (state.BlinkCounter == kBlinkHideAtTick) {
        host.RedrawDigits();
    } else if (state.BlinkCounter == kBlinkPeriodTicks) {
        state.BlinkCounter = 0;
        host.RedrawDigits();
    }
}

}  // namespace

int32_t ElapsedSince(uint32_t start_tick, uint32_t now) {
    const uint32_t elapsed = Ticks::Since(start_tick, now);
    return elapsed >= kOneHourMs ? 10 : static_cast<int32_t>(elapsed);
}

int32_t ElapsedAt(const PlayerState& state, uint32_t now) {
    if (!state.Playing || state.Paused) return state.Elapsed;
    return ElapsedSince(state.StartTick, now);
}

bool AdvanceDue(int32_t elapsed_ms, int32_t song_play_time_ms, const Settings& settings) {
    if (!settings.AUTO_MOVE_ON) return false;
    const int64_t default_ms = settings.DEFAULT_PLAYTIME;
    const bool default_time = settings.USE_DEFAULT_TIME && default_ms <= elapsed_ms &&
                              elapsed_ms < default_ms + kDefaultTimeWindowMs &&
                              song_play_time_ms < default_ms;
    const bool own_time = song_play_time_ms != 0 && elapsed_ms >= song_play_time_ms;
    return default_time || own_time;
}

std::optional<int32_t> FadeLevel(int32_t elapsed_ms, int32_t song_play_time_ms,
                                 const Settings& settings) {
    if (!(settings.FADEOUT && settings.AUTO_MOVE_ON && settings.USE_DEFAULT_TIME &&
          song_play_time_ms == 0)) {
        return 100;
    }
    const int64_t rem = static_cast<int64_t>(settings.DEFAULT_PLAYTIME) - elapsed_ms;
    const int32_t fade_length = settings.FADEOUT_LENGTH;
    if (fade_length > kSilentLastMs && kSilentLastMs <= rem && rem <= fade_length)
        return FadeCurveLevel(static_cast<int32_t>(rem), fade_length);
    if (0 < rem && rem < kSilentLastMs) return 0;
    return std::nullopt;
}

void ClockDigits(int32_t elapsed_ms, std::string& minutes, std::string& seconds) {
    const int32_t whole_minutes = elapsed_ms / 60000;
    minutes = TwoDigits(whole_minutes);
    seconds = TwoDigits((elapsed_ms - whole_minutes * 60000) / 1000);
}

std::string NormalizationGainText(int32_t gain_percent) {
    if (gain_percent >= 1) return "Normalization Gain: " + std::to_string(gain_percent) + " %";
    return "Normalization Gain: --- %";
}

bool ClockIdle(const PlayerState& state) {
    return !state.Playing && state.BlinkCounter == 0 && !state.Normalizing;
}

void ClockTick(PlayerState& state, const Settings& settings, uint32_t now, ClockHost& host) {
    BlinkStep(state, host);

    if (state.Playing && !state.Paused) {
        const int32_t previous = state.Elapsed;
        state.Elapsed = ElapsedSince(state.StartTick, now);

        // Either action starts another song, which sets Elapsed back to 0,
        // or stops; the rest of the tick works with what they leave.
        if (AdvanceDue(state.Elapsed, state.SongPlayTime, settings)) {
            if (state.ListMode)
                host.NextInList();
            else
                host.NextSong();
        }

        if (state.Elapsed / 1000 != previous / 1000) {
            ClockDigits(state.Elapsed, state.Minutes, state.Seconds);
            host.RedrawDigits();
        }
        if (state.Elapsed / 100 != previous / 100) {
            if (const std::optional<int32_t> level =
                    FadeLevel(state.Elapsed, state.SongPlayTime, settings)) {
                host.SetFadeLevel(*level);
            }
        }
    }

    if (state.Normalizing && host.TakeGainNotice()) {
        const int32_t gain = host.NormalizationGain();
        if (gain != state.NormalizationGain) host.ShowGainText(NormalizationGainText(gain));
        state.NormalizationGain = gain;
    }
}
