// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The YM2413's instruments as the eight bytes of its user-instrument
// registers 0x00-0x07: modulator and carrier AM/VIB/EG/KSR/MULT, modulator
// KSL/TL, carrier KSL with the half-sine bits and feedback, AR/DR and SL/RR
// of both.
namespace arcsnd::chips::opll {

using Patch = std::array<uint8_t, 8>;

// Tones 1..15 in the data sheet's order (violin .. electric guitar).
const std::array<Patch, 15>& BuiltInPatches();
// The drums' pairs: bass drum; hi-hat (modulator) and snare (carrier); tom
// (modulator) and top cymbal (carrier).
const std::array<Patch, 3>& RhythmPatches();

}  // namespace arcsnd::chips::opll
