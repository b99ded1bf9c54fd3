// SPDX-License-Identifier: GPL-3.0-or-later
// arcsnd-dat on 1,000 generated packs, as a person runs it on a folder of
// rips: each pack a zip of eight gzipped VGM songs with English and Japanese
// tags, a playlist and a text file. One iteration reads every pack and writes
// the DAT, 2,000 track lists and the title table. Counter "packs_per_s".
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dat_tool.h"
#include "vgm_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPacks = 1000;
constexpr int kSongsPerPack = 8;

void WritePack(const fs::path& path, int pack) {
    std::vector<std::vector<uint8_t>> contents;
    std::vector<std::string> names;
    std::string playlist;
    for (int song = 0; song < kSongsPerPack; ++song) {
        const std::string name = std::to_string(song + 1) + " Song.vgz";
        contents.push_back(
            GzipBytes(SampleMegaDriveVgm(song % 2 == 0, 220.0 + pack % 50 + song * 20, 20)));
        names.push_back(name);
        playlist = name + "\r\n" + playlist;  // the playlist reverses the file order
    }
    contents.emplace_back(playlist.begin(), playlist.end());
    names.push_back("playlist.m3u");
    const std::string text = "Pack " + std::to_string(pack) + ", ripped for the benchmark\r\n";
    contents.emplace_back(text.begin(), text.end());
    names.push_back("info.txt");

    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create " + path.string());
    for (size_t i = 0; i < names.size(); ++i) {
        zip_source_t* source =
            zip_source_buffer(archive, contents[i].data(), contents[i].size(), 0);
        zip_file_add(archive, names[i].c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path.string());
}

// Where the packs and the app folder are; empty until the benchmark runs.
fs::path scratch_folder;

// The packs are made once per run of the benchmark program.
const fs::path& PackFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "arcsnd-dat-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        scratch_folder = pattern;
        const fs::path packs = scratch_folder / "packs";
        fs::create_directories(packs);
        for (int pack = 0; pack < kPacks; ++pack) {
            WritePack(packs / ("Game " + std::to_string(pack) + ".zip"), pack);
        }
        return packs;
    }();
    return folder;
}

void BM_DatToolThousandPacks(benchmark::State& state) {
    const fs::path& packs = PackFolder();
    const fs::path app = packs.parent_path() / "app";
    DatToolOptions options;
    options.app_dir = app.string();
    options.folders = {packs.string()};
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(app);
        state.ResumeTiming();
        std::ostringstream out;
        std::ostringstream progress;
        if (RunDatTool(options, out, progress) != 0) state.SkipWithError("the tool failed");
        if (out.str().find(std::to_string(kPacks) + " packs, " +
                           std::to_string(kPacks * kSongsPerPack) + " songs") ==
            std::string::npos) {
            state.SkipWithError(out.str().c_str());
        }
    }
    state.counters["packs_per_s"] = benchmark::Counter(
        static_cast<double>(kPacks), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DatToolThousandPacks)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    if (!scratch_folder.empty()) fs::remove_all(scratch_folder, error);
    return 0;
}
