// SPDX-License-Identifier: GPL-3.0-or-later
// Music packs: the render speed of a song source as a multiple of real time
// (counter "x_realtime", one core, 44.1 kHz): libgme on a Mega Drive VGM
// (YM2612 and SN76489) and an NSF fixture, ArcSnd's VGM player on a YM2151
// log of eight sounding voices beside an OKIM6295, and reading a DAT of 65,536 packs into the
// catalogue (parse, collect, lay out).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "dat_reader.h"
#include "pack/song_source.h"
#include "pack_catalogue.h"
#include "vgm_fixture.h"

namespace {

constexpr int32_t kRate = 44100;

void RenderSeconds(benchmark::State& state, arcsnd::MusicFormat format,
                   const std::vector<uint8_t>& file) {
    std::string error;
    auto source = arcsnd::OpenSongSource(format, file, kRate, &error);
    if (!source || !source->StartTrack(0, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<int16_t> block(2 * 4410);
    int64_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) source->Render(block.data(), 4410);  // one second
        frames += kRate;
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / kRate, benchmark::Counter::kIsRate);
}

void BM_LibgmeRenderVgm(benchmark::State& state) {
    RenderSeconds(state, arcsnd::MusicFormat::Vgm, SampleMegaDriveVgm(true, 440.0, 100));
}
BENCHMARK(BM_LibgmeRenderVgm)->Unit(benchmark::kMillisecond);

void BM_LibgmeRenderNsf(benchmark::State& state) {
    RenderSeconds(state, arcsnd::MusicFormat::Nsf, ToneNsf(3));
}
BENCHMARK(BM_LibgmeRenderNsf)->Unit(benchmark::kMillisecond);

void BM_OwnCoresRenderVgm(benchmark::State& state) {
    RenderSeconds(state, arcsnd::MusicFormat::Vgm, BusyYm2151Vgm(true));
}
BENCHMARK(BM_OwnCoresRenderVgm)->Unit(benchmark::kMillisecond);

// A DAT as the pack tool writes it: per game a description, year, maker,
// system, hardware, a playlist, a text and a few music files; some clones.
std::string BigDat(int32_t games) {
    std::string dat = "<?xml version=\"1.0\"?>\n<datafile>\n<header><name>Big</name></header>\n";
    dat.reserve(static_cast<size_t>(games) * 900);
    for (int32_t g = 0; g < games; ++g) {
        const std::string name = "Pack " + std::to_string(g);
        dat += "\t<game name=\"" + name + "\"";
        if (g % 4 == 3) dat += " cloneof=\"Pack " + std::to_string(g - 1) + "\"";
        dat += ">\n\t\t<description>Game number " + std::to_string(g) +
               "</description>\n\t\t<year>199" + std::to_string(g % 10) +
               "</year>\n\t\t<manufacturer>Maker " + std::to_string(g % 500) +
               "</manufacturer>\n\t\t<system>System " + std::to_string(g % 12) +
               "</system>\n\t\t<hardware>YM2612, SN76489</hardware>\n";
        for (int32_t song = 1; song <= 4; ++song) {
            dat += "\t\t<rom name=\"0" + std::to_string(song) + " Song.vgz\" size=\"" +
                   std::to_string(10000 + g) + "\" crc=\"" + std::to_string(10000000 + g) +
                   "\"/>\n";
        }
        dat += "\t\t<rom name=\"" + name + ".m3u\" size=\"120\" crc=\"89abcdef\"/>\n";
        dat += "\t\t<rom name=\"" + name + ".txt\" size=\"900\"/>\n\t</game>\n";
    }
    return dat + "</datafile>\n";
}

void BM_ReadDat(benchmark::State& state) {
    const std::string dat = BigDat(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<arcsnd::GameSpec> games;
        std::vector<arcsnd::BoardInfo> boards = arcsnd::Boards();
        arcsnd::PackGameCollector collector(games, boards, {});
        collector.Add(arcsnd::ParseDat(dat, "dats/big.dat", {}), "dats/big.dat");
        const auto catalogue = arcsnd::Catalogue::FromSpecs(std::move(games), std::move(boards));
        benchmark::DoNotOptimize(catalogue->GameCount());
        state.counters["games"] = catalogue->GameCount();
    }
    state.counters["MB"] = static_cast<double>(dat.size()) / 1e6;
}
BENCHMARK(BM_ReadDat)->Arg(65536)->Unit(benchmark::kMillisecond);

// The XML part alone: pugixml and the checks of each game.
void BM_ParseDat(benchmark::State& state) {
    const std::string dat = BigDat(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(arcsnd::ParseDat(dat, "dats/big.dat", {}).size());
    }
}
BENCHMARK(BM_ParseDat)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
