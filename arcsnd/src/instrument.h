// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace arcsnd {

// One instrument as stored in the program ROM (12 bytes in this order).
struct Instrument {
    // Board-specific: PSG a = duty (0 12.5 %, 1 25 %, 2 50 %); FM a = modulator
    // ratio x2, b = carrier ratio x2, c = modulation index, d = feedback; PCM
    // a = sample number, b = the sample's root note.
    uint8_t a = 0;
    uint8_t b = 0;
    uint8_t c = 0;
    uint8_t d = 0;
    uint8_t attack = 1;         // 2 ms units
    uint8_t decay = 10;         // 10 ms units
    uint8_t sustain = 100;      // 0..127
    uint8_t release = 10;       // 10 ms units
    uint8_t vibrato_depth = 0;  // cents
    uint8_t vibrato_rate = 50;  // 0.1 Hz units
    uint8_t flags = 0;
    uint8_t trim = 100;  // level 0..127

    static constexpr int32_t kBytes = 12;
    static constexpr uint8_t kKitFlag = 1;  // the note number picks a drum
    bool Kit() const { return (flags & kKitFlag) != 0; }
};

// Drum note numbers of a kit instrument.
enum DrumNote : uint8_t {
    kKick = 36,
    kSnare = 38,
    kClosedHat = 42,
    kOpenHat = 46,
    kCrash = 49,
};

}  // namespace arcsnd
