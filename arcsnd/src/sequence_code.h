// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The byte code of one track. A byte below 0x80 is a note (its MIDI number)
// followed by its length in sixteenths; the other bytes are these commands.
namespace arcsnd::seq {

constexpr uint8_t kRest = 0x80;        // length in sixteenths
constexpr uint8_t kInstrument = 0x81;  // instrument number
constexpr uint8_t kVolume = 0x82;      // 0..127
constexpr uint8_t kPan = 0x83;         // 0 left .. 64 centre .. 127 right
constexpr uint8_t kGate = 0x84;        // percent of a note's length the key is held
constexpr uint8_t kRepeat = 0x85;      // count; up to kMaxRepeatDepth nested
constexpr uint8_t kRepeatEnd = 0x86;
constexpr uint8_t kSegno = 0x87;  // loop point: the end of the track jumps here
constexpr uint8_t kEnd = 0xFF;

constexpr int32_t kMaxRepeatDepth = 4;
constexpr int32_t kTicksPerSecond = 240;
// A song that ends reports its end this long after its last note, once the
// releases have died away.
constexpr int32_t kEndTailMs = 400;

// Milliseconds from the start of an ending song to its reported end.
inline int32_t EndingSongLengthMs(int32_t length_ticks) {
    return (length_ticks * 1000 + kTicksPerSecond - 1) / kTicksPerSecond + kEndTailMs;
}

}  // namespace arcsnd::seq
