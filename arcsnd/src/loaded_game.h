// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board.h"
#include "catalogue.h"
#include "pack_player.h"
#include "program_rom.h"
#include "sample_rom.h"
#include "sequencer.h"

// A game made ready to play from its checked ROM images.
namespace arcsnd {

struct LoadedGame {
    int32_t index = -1;
    ProgramData program;
    SampleBank samples;
    std::unique_ptr<Board> board;          // refers to `samples`
    std::unique_ptr<Sequencer> sequencer;  // refers to `program` and `board`
    std::unique_ptr<PackPlayer> pack;      // a music pack's songs instead
    SongPlayer* player = nullptr;          // the sequencer or the pack
    int32_t default_song = 0;
    int32_t highest_song = 0;
};

// A second player of a loaded game's songs that shares nothing that moves
// with the first: its own board and sequencer, or its own pack player. It
// reads the game's program and samples, so `game` must outlive it.
struct PlayerCopy {
    std::unique_ptr<Board> board;
    std::unique_ptr<Sequencer> sequencer;
    std::unique_ptr<PackPlayer> pack;
    SongPlayer* player = nullptr;
};
PlayerCopy CopyPlayer(const LoadedGame& game, int32_t sample_rate);

// nullptr with `error` set when the images do not make a playable game.
std::unique_ptr<LoadedGame> MakeLoadedGame(const Catalogue& catalogue, int32_t game,
                                           std::vector<std::vector<uint8_t>> images,
                                           int32_t sample_rate, std::string& error);

// A music pack from its files (those the load did not read are empty).
std::unique_ptr<LoadedGame> MakeLoadedPack(const Catalogue& catalogue, int32_t game,
                                           const std::vector<std::vector<uint8_t>>& files,
                                           int32_t sample_rate, std::string& error);

}  // namespace arcsnd
