// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue.h"
#include "instrument.h"
#include "song_plan.h"

// Writes the songs of a game as sequencer byte code, deterministically from
// the game's seed: the same game always gives the same bytes.
namespace arcsnd {

struct ComposedTrack {
    int32_t voice = 0;
    std::vector<uint8_t> code;
};

struct ComposedSong {
    int32_t number = 0;
    bool loops = true;
    int32_t ticks_per_16th = 24;
    int32_t level = 100;       // 0..127
    int32_t length_ticks = 0;  // one pass through the song
    std::vector<ComposedTrack> tracks;

    size_t ByteSize() const;
};

// Instrument numbers every composed song uses.
enum ComposedInstrument : uint8_t {
    kLeadInstrument = 0,
    kPadInstrument = 1,
    kBassInstrument = 2,
    kArpInstrument = 3,
    kKitInstrument = 4,
    kComposedInstrumentCount = 5,
};

std::vector<Instrument> ComposeInstruments(uint64_t game_seed, SynthKind kind);

// `bars` overrides the plan's length (the ROM budget may ask for less).
ComposedSong ComposeSong(uint64_t game_seed, SynthKind kind, const SongPlan& plan, int32_t bars);

}  // namespace arcsnd
