// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering a song off the sound device as export does: three minutes of a
// song per iteration through the engine's renderer (a copy of the game's
// player, the pump's 10 ms blocks, normaliser on), as a multiple of real time
// (counter "x_realtime", one core, 44.1 kHz). Demo boards, ArcSnd's VGM
// player (eight busy YM2151 voices) and libgme (a Mega Drive VGM, an NSF).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "loaded_game.h"
#include "song_renderer.h"
#include "vgm_fixture.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kSongSeconds = 180;
constexpr int32_t kCallFrames = 4096;  // as the engine slices a long call

std::shared_ptr<const arcsnd::LoadedGame> LoadDemoGame(const std::string& set_name) {
    static const std::unique_ptr<arcsnd::Catalogue> games = arcsnd::Catalogue::Demo();
    for (int32_t g = 0; g < games->GameCount(); ++g) {
        if (games->Game(g).set_name != set_name) continue;
        std::vector<std::vector<uint8_t>> images;
        for (int32_t j = 0; j < games->Game(g).image_count; ++j)
            images.push_back(games->ImageContent(g, j));
        std::string error;
        return arcsnd::MakeLoadedGame(*games, g, std::move(images), kRate, error);
    }
    return nullptr;
}

// A pack of one music file, as a load makes it.
std::shared_ptr<const arcsnd::LoadedGame> LoadPack(const std::string& file_name,
                                                   const std::vector<uint8_t>& bytes) {
    static std::vector<std::unique_ptr<arcsnd::Catalogue>> catalogues;  // games refer to them
    arcsnd::GameSpec spec;
    spec.set_name = "benchpack";
    spec.title = "Bench Pack";
    spec.music_pack = true;
    spec.default_song = 1;
    arcsnd::RomImage file;
    file.name = file_name;
    file.size = static_cast<uint32_t>(bytes.size());
    file.role = arcsnd::ImageRole::PackFile;
    spec.pack_files.push_back(file);
    catalogues.push_back(arcsnd::Catalogue::FromSpecs({spec}));
    std::string error;
    return arcsnd::MakeLoadedPack(*catalogues.back(), 0, {bytes}, kRate, error);
}

void RenderSong(benchmark::State& state, std::shared_ptr<const arcsnd::LoadedGame> game,
                int32_t song) {
    if (!game) {
        state.SkipWithError("cannot load");
        return;
    }
    arcsnd::SongRenderer renderer(game, kRate);
    arcsnd::RenderSettings settings;
    settings.normalize = true;
    std::vector<int16_t> frames(2 * kCallFrames);
    int64_t rendered = 0;
    for (auto _ : state) {
        for (int32_t at = 0; at < kSongSeconds * kRate; at += kCallFrames) {
            const int32_t done = renderer.Render(song, at, frames.data(), kCallFrames, settings);
            if (done < kCallFrames) {
                state.SkipWithError("the song ended");
                return;
            }
            benchmark::DoNotOptimize(frames.data());
        }
        rendered += int64_t{kSongSeconds} * kRate;
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(rendered) / kRate, benchmark::Counter::kIsRate);
}

void BM_RenderDemoSong(benchmark::State& state, const char* set_name, int32_t song) {
    RenderSong(state, LoadDemoGame(set_name), song);
}
// The looping default songs of the three boards.
BENCHMARK_CAPTURE(BM_RenderDemoSong, psg, "alphsqd", 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderDemoSong, fm, "kngtrd", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderDemoSong, pcm, "gstrm", 16)->Unit(benchmark::kMillisecond);

void BM_RenderOwnCoresVgm(benchmark::State& state) {
    RenderSong(state, LoadPack("01 Busy.vgm", BusyYm2151Vgm(false)), 1);
}
BENCHMARK(BM_RenderOwnCoresVgm)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RenderLibgmeVgm(benchmark::State& state) {
    RenderSong(state, LoadPack("01 Sonic.vgm", SampleMegaDriveVgm(true, 440.0, 100)), 1);
}
BENCHMARK(BM_RenderLibgmeVgm)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RenderLibgmeNsf(benchmark::State& state) {
    RenderSong(state, LoadPack("Tone.nsf", ToneNsf(1)), 1);
}
BENCHMARK(BM_RenderLibgmeNsf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
