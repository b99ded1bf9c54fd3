// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The fade-out before the default play time ends, shared by the playback
// clock and the song export so that an exported song fades as a played one.

// The last second before the default play time is silent.
inline constexpr int32_t kFadeSilentLastMs = 1000;

// The fade curve: the level (0..100) with `rem_ms` left until the default play
// time, for 1000 <= rem_ms <= fade_length_ms and fade_length_ms > 1000.
int32_t FadeCurveLevel(int32_t rem_ms, int32_t fade_length_ms);
