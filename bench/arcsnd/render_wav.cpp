// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a demo game's song into a WAV file, faster than real time, as the
// engine plays it (44.1 kHz, normaliser on): the recording that a plain audio
// player plays beside Wicket when CPU use is compared.
// Usage: arcsnd_render_wav SET SECONDS OUT.wav [SONG]  (default: the set's default song)
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "loaded_game.h"
#include "mixer.h"
#include "wav_writer.h"

namespace {

constexpr int32_t kRate = 44100;
// 441 frames is 10 ms at 44,100 Hz, so a second is exactly kRate / kBlock = 100 blocks and the
// output length is exact.
constexpr int32_t kBlock = 441;

// True only when the whole string is a decimal int32. "12x", an empty string or a value past the
// int32 range all fail.
bool ParseInt(const char* text, int32_t& value) {
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t seconds = 0;
    int32_t song = -1;
    // Bad arguments, including a seconds value that is not positive, exit with 2. Load and write
    // failures exit with 1.
    if ((argc != 4 && argc != 5) || !ParseInt(argv[2], seconds) || seconds <= 0 ||
        (argc == 5 && !ParseInt(argv[4], song))) {
        std::fprintf(stderr, "usage: %s SET SECONDS OUT.wav [SONG]\n", argv[0]);
        return 2;
    }
    const std::unique_ptr<arcsnd::Catalogue> games = arcsnd::Catalogue::Demo();
    int32_t game = -1;
    // The loop has no early break, so a duplicated set name resolves to the last match.
    for (int32_t g = 0; g < games->GameCount(); ++g) {
        if (games->Game(g).set_name == argv[1]) game = g;
    }
    if (game < 0) {
        std::fprintf(stderr, "%s: no demo set %s\n", argv[0], argv[1]);
        return 1;
    }
    std::vector<std::vector<uint8_t>> images;
    for (int32_t j = 0; j < games->Game(game).image_count; ++j) {
        images.push_back(games->ImageContent(game, j));
    }
    std::string error;
    const auto loaded = arcsnd::MakeLoadedGame(*games, game, std::move(images), kRate, error);
    if (!loaded) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    const auto wav = arcsnd::WavWriter::Create(argv[3], kRate);
    if (!wav) {
        std::fprintf(stderr, "%s: cannot create %s\n", argv[0], argv[3]);
        return 1;
    }
    arcsnd::Mixer mixer(kRate);
    arcsnd::MixSettings settings;
    settings.normalize = true;
    std::vector<float> left(kBlock), right(kBlock);
    std::vector<int16_t> out(2 * kBlock);
    // A song of -1, kept when no fourth argument is given, plays the set's default song.
    loaded->sequencer->Start(song >= 0 ? song : loaded->program.default_song);
    for (int32_t block = 0; block < seconds * (kRate / kBlock); ++block) {
        // For each block, both float channels are cleared and the sequencer renders into them. The
        // mixer then normalises and interleaves them into 16-bit stereo, and the result is
        // appended.
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        loaded->sequencer->Render(left.data(), right.data(), kBlock);
        mixer.Process(left.data(), right.data(), kBlock, settings, out.data());
        // A failed append ends the run at once, leaving whatever was already written.
        if (!wav->Append(out.data(), kBlock)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
            return 1;
        }
    }
    return 0;
}
