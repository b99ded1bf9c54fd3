// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue.h"
#include "instrument.h"

// The program ROM: header, instrument table, song table and track code.
// Little-endian throughout.
namespace arcsnd {

struct TrackRef {
    uint32_t offset = 0;  // of the track's first byte in the program ROM
    int32_t voice = 0;
};

struct SongHeader {
    int32_t number = 0;
    bool loops = false;
    int32_t ticks_per_16th = 24;
    int32_t level = 100;
    std::vector<TrackRef> tracks;
};

struct ProgramData {
    SynthKind kind = SynthKind::Psg;
    int32_t default_song = 0;
    int32_t highest_song = 0;
    std::vector<Instrument> instruments;
    std::vector<SongHeader> songs;  // ascending by number
    std::vector<uint8_t> bytes;     // the whole ROM; track offsets point into it

    const SongHeader* Find(int32_t number) const;
};

// What the demo tool tells the track lists about a song.
struct SongSummary {
    int32_t number = 0;
    int32_t length_ms = 0;  // 0 for a song that loops forever
};

// The ROM size a game with `song_count` songs gets (a power of two).
uint32_t ProgramRomSize(size_t song_count);

// Composes the songs of `spec` and lays them out in a ROM of `size` bytes.
std::vector<uint8_t> BuildProgramRom(const GameSpec& spec, uint32_t size,
                                     std::vector<SongSummary>* summary = nullptr);

// Checks and reads a program ROM; nullopt with `error` set when it is not one.
std::optional<ProgramData> ParseProgramRom(std::vector<uint8_t> bytes, std::string& error);

}  // namespace arcsnd
