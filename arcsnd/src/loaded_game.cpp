// SPDX-License-Identifier: GPL-3.0-or-later
#include "loaded_game.h"

namespace arcsnd {

std::unique_ptr<LoadedGame> MakeLoadedGame(const Catalogue& catalogue, int32_t game,
                                           std::vector<std::vector<uint8_t>> images,
                                           int32_t sample_rate, std::string& error) {
    const GameSpec& spec = catalogue.Game(game);
    std::vector<uint8_t> program_bytes;
    const std::vector<uint8_t>* sample_bytes = nullptr;
    for (int32_t j = 0; j < spec.image_count && j < static_cast<int32_t>(images.size()); ++j) {
        const RomImage& image = catalogue.Image(game, j);
        if (image.role == ImageRole::Program) {
            program_bytes.insert(program_bytes.end(), images[j].begin(), images[j].end());
        } else if (image.role == ImageRole::Samples) {
            sample_bytes = &images[j];
        }
    }

    auto loaded = std::make_unique<LoadedGame>();
    loaded->index = game;
    std::optional<ProgramData> program = ParseProgramRom(std::move(program_bytes), error);
    if (!program) return nullptr;
    if (program->kind != spec.Kind()) {
        error = "program ROM is for another board";
        return nullptr;
    }
    loaded->program = std::move(*program);
    if (spec.Kind() == SynthKind::Pcm) {
        if (!sample_bytes) {
            error = "no sample ROM";
            return nullptr;
        }
        std::optional<SampleBank> samples = ParseSampleRom(*sample_bytes, error);
        if (!samples) return nullptr;
        loaded->samples = std::move(*samples);
    }
    loaded->board = MakeBoard(spec.Kind(), sample_rate, &loaded->samples);
    loaded->sequencer = std::make_unique<Sequencer>(loaded->program, *loaded->board, sample_rate);
    loaded->player = loaded->sequencer.get();
    loaded->default_song = loaded->program.default_song;
    loaded->highest_song = loaded->program.highest_song;
    return loaded;
}

std::unique_ptr<LoadedGame> MakeLoadedPack(const Catalogue& catalogue, int32_t game,
                                           const std::vector<std::vector<uint8_t>>& files,
                                           int32_t sample_rate, std::string& error) {
    auto loaded = std::make_unique<LoadedGame>();
    loaded->index = game;
    loaded->pack = PackPlayer::Open(catalogue, game, files, sample_rate, error);
    if (!loaded->pack) return nullptr;
    loaded->player = loaded->pack.get();
    loaded->default_song = catalogue.Game(game).default_song;
    loaded->highest_song = loaded->pack->SongCount();
    return loaded;
}

PlayerCopy CopyPlayer(const LoadedGame& game, int32_t sample_rate) {
    PlayerCopy copy;
    if (game.pack) {
        copy.pack = game.pack->Copy();
        copy.player = copy.pack.get();
        return copy;
    }
    copy.board = MakeBoard(game.program.kind, sample_rate, &game.samples);
    copy.sequencer = std::make_unique<Sequencer>(game.program, *copy.board, sample_rate);
    copy.player = copy.sequencer.get();
    return copy;
}

}  // namespace arcsnd
