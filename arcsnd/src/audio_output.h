// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio_ring.h"

// Plays the ring on the sound card through SDL2, on SDL's dummy driver when no
// device can be opened, or on a plain clock thread when SDL has no audio at
// all. Whichever it is consumes the ring at real-time pace; its thread never
// calls the program, takes no lock of the engine and touches no file.
namespace arcsnd {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Name of what plays the sound ("pulseaudio", "dummy", "clock", ...).
    virtual std::string Driver() const = 0;

    // `ring` and `paused` must outlive the output. While `paused` is set the
    // device plays silence and leaves the ring alone.
    static std::unique_ptr<AudioOutput> Open(int32_t sample_rate, AudioRing& ring,
                                             const std::atomic<bool>& paused);
};

}  // namespace arcsnd
