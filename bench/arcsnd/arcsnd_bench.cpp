// SPDX-License-Identifier: GPL-3.0-or-later
// Render speed per board as a multiple of real time (counter "x_realtime",
// one core, 44.1 kHz, normaliser on), the engine's start-up and the catalogue
// queries the program makes at its start, for the demo catalogue and for
// 65,536 synthetic games.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "arcsnd.h"
#include "catalogue.h"
#include "loaded_game.h"
#include "mixer.h"
#include "pack_catalogue.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kBlock = 441;

std::unique_ptr<arcsnd::LoadedGame> LoadFromGenerator(const arcsnd::Catalogue& games,
                                                      const std::string& set_name) {
    for (int32_t g = 0; g < games.GameCount(); ++g) {
        if (games.Game(g).set_name != set_name) continue;
        std::vector<std::vector<uint8_t>> images;
        for (int32_t j = 0; j < games.Game(g).image_count; ++j) {
            images.push_back(games.ImageContent(g, j));
        }
        std::string error;
        return arcsnd::MakeLoadedGame(games, g, std::move(images), kRate, error);
    }
    return nullptr;
}

// Ten seconds of the set's default song per iteration.
void BM_Render(benchmark::State& state, const char* set_name) {
    const std::unique_ptr<arcsnd::Catalogue> games = arcsnd::Catalogue::Demo();
    std::unique_ptr<arcsnd::LoadedGame> game = LoadFromGenerator(*games, set_name);
    if (!game) {
        state.SkipWithError("cannot load");
        return;
    }
    arcsnd::Mixer mixer(kRate);
    arcsnd::MixSettings settings;
    settings.normalize = true;
    std::vector<float> left(kBlock), right(kBlock);
    std::vector<int16_t> out(2 * kBlock);
    int64_t frames = 0;
    for (auto _ : state) {
        game->sequencer->Start(game->program.default_song);
        for (int32_t block = 0; block < 10 * kRate / kBlock; ++block) {
            std::fill(left.begin(), left.end(), 0.0f);
            std::fill(right.begin(), right.end(), 0.0f);
            game->sequencer->Render(left.data(), right.data(), kBlock);
            mixer.Process(left.data(), right.data(), kBlock, settings, out.data());
            benchmark::DoNotOptimize(out.data());
            frames += kBlock;
        }
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_Render, psg, "alphsqd")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, fm, "kngtrd")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, pcm, "gstrm")->Unit(benchmark::kMillisecond);

// Building the catalogue: argument 0 is the demo catalogue.
void BM_BuildCatalogue(benchmark::State& state) {
    const int32_t count = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        auto games = count ? arcsnd::Catalogue::Synthetic(count) : arcsnd::Catalogue::Demo();
        benchmark::DoNotOptimize(games->GameCount());
        state.counters["games"] = games->GameCount();
    }
}
BENCHMARK(BM_BuildCatalogue)->Arg(0)->Arg(65536)->Unit(benchmark::kMillisecond);

// A DAT of `count` music packs of 4 to 19 files, a third of them clones, as
// the DAT tool writes them for a big collection (about 1 KB a pack).
std::string GeneratedDat(int32_t count) {
    static const char* const kSystems[] = {"Sega Mega Drive", "Nintendo Entertainment System",
                                           "Super Nintendo",  "Game Boy",
                                           "PC Engine",       "MSX"};
    static const char* const kWords[] = {"Super", "Mega",   "Final",   "Cosmic", "Fighter",
                                         "Racer", "Quest",  "Warrior", "Knight", "Panic",
                                         "Iron",  "Legend", "Squad",   "Hunter", "Storm"};
    uint32_t seed = 22;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    std::string dat =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<datafile>\n\t<header>\n"
        "\t\t<name>Generated packs</name>\n\t</header>\n";
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = "pk" + std::to_string(100000 + i).substr(1);
        dat += "\t<game name=\"" + name + "\"";
        if (i > 0 && next(3) == 0)
            dat += " cloneof=\"pk" +
                   std::to_string(100000 + i - 1 - next(std::min(i, 50))).substr(1) + "\"";
        dat += ">\n\t\t<description>" + std::string(kWords[next(15)]) + " " + kWords[next(15)] +
               " (Pack " + std::to_string(i) + ")</description>\n";
        dat += "\t\t<year>" + std::to_string(1978 + next(30)) + "</year>\n";
        dat += "\t\t<manufacturer>Maker " + std::to_string(next(2000)) + "</manufacturer>\n";
        dat += std::string("\t\t<system>") + kSystems[next(6)] + "</system>\n";
        const uint32_t files = 4 + next(16);
        for (uint32_t f = 1; f <= files; ++f) {
            char crc[9];
            std::snprintf(crc, sizeof crc, "%08x", next(0x7FFFFFFF));
            dat += "\t\t<rom name=\"" + std::to_string(f) + " " + kWords[next(15)] + " " +
                   kWords[next(15)] + ".vgz\" size=\"" + std::to_string(2000 + next(400000)) +
                   "\" crc=\"" + crc + "\"/>\n";
        }
        dat += "\t</game>\n";
    }
    return dat + "</datafile>\n";
}

// Reading the DATs of the user's packs at engine start: 65,536 packs in one
// DAT (64 MB), the demo games hidden.
void BM_BuildCatalogueFromDat(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("arcsnd-bench-dats-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "packs.dat", std::ios::binary)
        << GeneratedDat(static_cast<int32_t>(state.range(0)));
    setenv("ARCSND_DEMO_GAMES", "0", 1);
    for (auto _ : state) {
        auto games = arcsnd::Catalogue::FromEnvironment({folder.string()});
        state.counters["games"] = games->GameCount();
        state.PauseTiming();
        games.reset();  // the engine keeps its catalogue
        state.ResumeTiming();
    }
    unsetenv("ARCSND_DEMO_GAMES");
    std::error_code error;
    fs::remove_all(folder, error);
}
// CPU time of every thread: big DATs are read by two.
BENCHMARK(BM_BuildCatalogueFromDat)
    ->Arg(65536)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void SetGames(int64_t count) {
    if (count) {
        setenv("ARCSND_DEMO_GAMES", std::to_string(count).c_str(), 1);
    } else {
        unsetenv("ARCSND_DEMO_GAMES");
    }
}

// arcsnd_init and arcsnd_shutdown, the sound device included (SDL's dummy
// driver unless the environment says otherwise).
void BM_EngineStartAndStop(benchmark::State& state) {
    SetGames(state.range(0));
    for (auto _ : state) {
        arcsnd_init(nullptr, nullptr);
        arcsnd_shutdown();
    }
}
BENCHMARK(BM_EngineStartAndStop)->Arg(0)->Arg(65536)->Unit(benchmark::kMillisecond);

// The queries the program makes to build its catalogue at start-up.
void BM_CatalogueQueries(benchmark::State& state) {
    SetGames(state.range(0));
    arcsnd_init(nullptr, nullptr);
    size_t bytes = 0;
    for (auto _ : state) {
        const int32_t count = arcsnd_get_info_int(ARCSND_INFO_GAME_COUNT, 0);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t board = arcsnd_get_info_int(ARCSND_INFO_BOARD, i);
            for (int32_t query : {ARCSND_TEXT_SET_NAME, ARCSND_TEXT_PARENT, ARCSND_TEXT_TITLE,
                                  ARCSND_TEXT_YEAR, ARCSND_TEXT_MAKER}) {
                const char* text = arcsnd_get_info_str(query, i);
                bytes += text ? 1 : 0;
            }
            bytes += arcsnd_get_info_str(ARCSND_TEXT_SYSTEM, board) ? 1 : 0;
            bytes += arcsnd_get_info_str(ARCSND_TEXT_HARDWARE, board) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(bytes);
    arcsnd_shutdown();
}
BENCHMARK(BM_CatalogueQueries)->Arg(0)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
