// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "platform/system_mixer.h"

// The ALSA simple mixer of one control device ("default" for the program).
// Its lines are the playback elements (those with a playback volume or
// switch) in ALSA's own element order, which puts "Master" first on most
// cards; line 0 is therefore the card's main playback control. The left
// volume is the front-left channel (the only one of a mono element); mute is
// the playback switch turned off. A line without a switch reads no mute.
// Change notification comes from the mixer's poll descriptors.

// Nullptr when the device has no mixer (no sound card). ALSA's own error
// messages are kept off stderr while the mixer is open.
std::unique_ptr<SystemMixer> OpenAlsaMixer(const char* device);

// An element's raw volume in [min, max] as 0..65535 and back, rounding to the
// nearest, so that raw -> level -> raw gives the raw value again.
int32_t AlsaRawToLevel(long raw, long min, long max);
long LevelToAlsaRaw(int32_t level, long min, long max);
