#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board.h"
#include "catalogue.h"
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
};

// nullptr with `error` set when the images do not make a playable game.
std::unique_ptr<LoadedGame> MakeLoadedGame(const Catalogue& catalogue, int32_t game,
                                           std::vector<std::vector<uint8_t>> images,
                                           int32_t sample_rate, std::string& error);

}  // namespace arcsnd
