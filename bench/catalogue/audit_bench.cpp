// SPDX-License-Identifier: GPL-3.0-or-later
// Full rescan of a generated ROM library on every core: the rescan against a
// plain walk of the zip entries per ROM file on one thread (the loop as
// written in the audit's description), against a Python zipfile script doing
// the same matching, and against the floor of one core, libzip opening and
// listing every zip once. The rescan of the same library unchanged takes the
// zips from the zip cache.
// Two shapes: many small sets (AUDIT_BENCH_SETS of them, default 10,000, with
// 8 files each) and a few large ones (500 sets of 128 files), where walking
// the entries again for each file costs most. The same rescan through the ROM
// browser's "&Rescan" adds the window's work between sets, and measures the
// longest time the window's events waited.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "audit_fixtures.h"
#include "catalogue/rom_audit.h"
#include "catalogue/rom_browser_window.h"
#include "catalogue/rom_directories.h"
#include "catalogue/rom_rescan.h"
#include "catalogue/zip_cache.h"
#include "model/program.h"
#include "platform/zip_directory_plain.h"
#include "zip_list_floor.h"

using namespace audit_fixtures;

namespace {

struct Library {
    QTemporaryDir app;
    std::vector<std::string> dirs;
    FakeEngine engine;
    GameCatalogue catalogue;
    std::string manifest;  // one line per set for the Python script
};

// Written long ago, as a collection is: the zip cache trusts its time.
void Backdate(const std::string& path) {
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

// Parents hold `roms_per_set` files; a clone shares half of them with its
// parent and keeps its own half in its zip. 5 % of the zips are damaged, 5 %
// missing, 10 % miss a file. Each shape is generated once per run.
Library& GeneratedLibrary(int set_count, int roms_per_set) {
    static std::map<std::pair<int, int>, Library*> libraries;
    Library*& library = libraries[{set_count, roms_per_set}];
    if (!library) {
        auto* lib = new Library;
        lib->engine.record_calls = false;
        lib->dirs = ResolveRomDirectories({"roms"}, lib->app.path().toStdString());
        std::filesystem::create_directory(lib->dirs[0]);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> percent(0, 99);
        std::vector<std::vector<std::string>> contents;
        int last_parent = 0;
        for (int i = 0; i < set_count; ++i) {
            FakeGame game;
            game.zip = "set" + std::to_string(i);
            std::vector<std::string> data;
            const bool clone = i > 0 && percent(random) < 30;
            if (clone) {
                game.parent = lib->engine.games[last_parent].zip;
                game.clone = true;
                for (int j = 0; j < roms_per_set / 2; ++j) {
                    game.roms.push_back(lib->engine.games[last_parent].roms[j]);
                    data.push_back(contents[last_parent][j]);
                }
            } else {
                last_parent = i;
            }
            while (static_cast<int>(game.roms.size()) < roms_per_set) {
                const int j = static_cast<int>(game.roms.size());
                std::string bytes(64, '\0');
                for (char& c : bytes) c = static_cast<char>(random());
                game.roms.push_back(RomOf(game.zip + "_" + std::to_string(j) + ".bin", bytes));
                data.push_back(bytes);
            }
            lib->engine.games.push_back(game);
            contents.push_back(data);

            const int roll = percent(random);
            const std::string path = JoinPath(lib->dirs[0], game.zip + ".zip");
            if (roll < 5) continue;
            if (roll < 10) {
                WriteBytes(path, "damaged");
                Backdate(path);
                continue;
            }
            ZipContents entries;
            for (size_t j = clone ? static_cast<size_t>(roms_per_set / 2) : 0; j < game.roms.size();
                 ++j) {
                if (roll < 20 && j + 1 == game.roms.size()) break;
                entries.push_back({game.roms[j].name, data[j]});
            }
            if (!WriteZip(path, entries)) std::abort();
            Backdate(path);
        }
        lib->catalogue = CatalogueOf(lib->engine);
        std::ostringstream manifest;
        for (const FakeGame& game : lib->engine.games) {
            manifest << game.zip << '\t' << game.parent << '\t' << (game.clone ? 1 : 0) << '\t';
            for (size_t j = 0; j < game.roms.size(); ++j) {
                manifest << (j ? "," : "") << game.roms[j].crc << ':' << game.roms[j].name;
            }
            manifest << '\n';
        }
        lib->manifest = manifest.str();
        library = lib;
    }
    return *library;
}

Library& LibraryFor(const benchmark::State& state) {
    return GeneratedLibrary(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// The audit loop walking every entry of the zip again for each ROM file.
RomStatus PlainAuditSet(const GameCatalogue& catalogue, EngineApi& engine,
                        const std::vector<std::string>& dirs, int32_t game) {
    const GameRecord& set = catalogue.games[static_cast<size_t>(game)];
    const auto own = FindSetZip(dirs, set.Zip);
    const auto parent = engine.InfoInt(0, game) == 1 ? FindSetZip(dirs, set.Parent) : std::nullopt;
    if (!own && !parent) return RomStatus::Missing;
    const int32_t count = engine.InfoInt(12, game);
    std::vector<bool> found(static_cast<size_t>(count), false);
    int32_t remaining = count;
    auto pass = [&](const std::string& path, bool by_name) {
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
        if (!archive) return;
        const zip_int64_t entries = zip_get_num_entries(archive, 0);
        for (int32_t j = 0; j < count; ++j) {
            if (found[static_cast<size_t>(j)]) continue;
            const uint32_t crc =
                static_cast<uint32_t>(engine.InfoInt(11, RomImageArgument(j, game)));
            for (zip_int64_t e = 0; e < entries; ++e) {
                zip_stat_t stat;
                if (zip_stat_index(archive, static_cast<zip_uint64_t>(e), ZIP_FL_ENC_RAW, &stat) ==
                        0 &&
                    stat.crc == crc) {
                    found[static_cast<size_t>(j)] = true;
                    --remaining;
                    break;
                }
            }
            if (!found[static_cast<size_t>(j)] && by_name && crc == 0 &&
                zip_name_locate(archive, engine.InfoStr(7, RomImageArgument(j, game)).c_str(),
                                ZIP_FL_NOCASE | ZIP_FL_NODIR) >= 0) {
                found[static_cast<size_t>(j)] = true;
                --remaining;
            }
        }
        zip_discard(archive);
    };
    if (own) pass(*own, true);
    if (remaining != 0 && parent) pass(*parent, false);
    return remaining == 0 ? RomStatus::OK : RomStatus::Problem;
}

std::map<RomStatus, int> Tally(const GameCatalogue& catalogue) {
    std::map<RomStatus, int> tally;
    for (const GameRecord& set : catalogue.games) ++tally[set.Status];
    return tally;
}

void SetCounters(benchmark::State& state, const GameCatalogue& catalogue) {
    const auto tally = Tally(catalogue);
    state.counters["sets/s"] =
        benchmark::Counter(catalogue.GameCount(), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ok"] = tally.count(RomStatus::OK) ? tally.at(RomStatus::OK) : 0;
    state.counters["problem"] = tally.count(RomStatus::Problem) ? tally.at(RomStatus::Problem) : 0;
    state.counters["missing"] = tally.count(RomStatus::Missing) ? tally.at(RomStatus::Missing) : 0;
}

// "&Full Rescan" in the browser: every zip read again, the engine's answers
// and the zip cache kept from the rescan before, as the browser keeps them.
void BM_RescanIndexed(benchmark::State& state) {
    Library& lib = LibraryFor(state);
    GameCatalogue catalogue = lib.catalogue;
    std::atomic<bool> stop{false};
    int64_t reports = 0;
    ZipListingCache zips;
    std::shared_ptr<const SetRomTable> sets;
    RescanAllSets(catalogue, lib.engine, lib.dirs, stop, {}, {}, &zips, &sets);
    for (auto _ : state) {
        RescanAllSets(
            catalogue, lib.engine, lib.dirs, stop, [&](const RescanReport&) { ++reports; },
            {.full = true}, &zips, &sets);
    }
    SetCounters(state, catalogue);
    state.counters["reports"] =
        benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kAvgIterations);
    state.counters["zips_read"] = static_cast<double>(zips.ReadsThisRun());
}

// The first rescan of a session: the engine asked about every set, no zip
// cache, every zip looked at and read.
void BM_RescanFirst(benchmark::State& state) {
    Library& lib = LibraryFor(state);
    GameCatalogue catalogue = lib.catalogue;
    std::atomic<bool> stop{false};
    for (auto _ : state) RescanAllSets(catalogue, lib.engine, lib.dirs, stop, {});
    SetCounters(state, catalogue);
}

// The library again with nothing changed, as the ROM browser rescans it: the
// watch on the ROM folder saw no change, so no zip is looked at, and the
// engine's answers are kept from the first rescan.
void BM_RescanUnchanged(benchmark::State& state) {
    Library& lib = LibraryFor(state);
    GameCatalogue catalogue = lib.catalogue;
    std::atomic<bool> stop{false};
    ZipListingCache zips;
    std::shared_ptr<const SetRomTable> sets;
    RescanAllSets(catalogue, lib.engine, lib.dirs, stop, {}, {}, &zips, &sets);
    for (auto _ : state) RescanAllSets(catalogue, lib.engine, lib.dirs, stop, {}, {}, &zips, &sets);
    SetCounters(state, catalogue);
    state.counters["zips_read"] = static_cast<double>(zips.ReadsThisRun());
    state.counters["zips_looked_at"] = static_cast<double>(zips.LooksThisRun());
}

void BM_LibzipFloor(benchmark::State& state) {
    Library& lib = LibraryFor(state);
    ZipListFloorCount count;
    for (auto _ : state) count = ListEveryZip(lib.dirs[0]);
    state.counters["zips"] = static_cast<double>(count.zips);
    state.counters["entries"] = static_cast<double>(count.entries);
}

// The floor's zips read by the plain-zip fast path alone, one thread: libzip's
// per-entry work left out. The zips it declines (the damaged ones) are counted
// and not read further.
struct PlainFloorCount {
    int64_t zips = 0;
    int64_t entries = 0;
    int64_t declined = 0;
};

PlainFloorCount ReadEveryZipPlain(const std::string& folder) {
    PlainFloorCount count;
    ForEachZipIn(folder, [&count](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info;
        if (::fstat(fd, &info) == 0) {
            const auto entries = ReadPlainZipDirectory(fd, static_cast<uint64_t>(info.st_size));
            if (entries) {
                ++count.zips;
                count.entries += static_cast<int64_t>(entries->size());
            } else {
                ++count.declined;
            }
        }
        ::close(fd);
    });
    return count;
}

void BM_PlainZipFloor(benchmark::State& state) {
    Library& lib = LibraryFor(state);
    PlainFloorCount count;
    for (auto _ : state) count = ReadEveryZipPlain(lib.dirs[0]);
    state.counters["zips"] = static_cast<double>(count.zips);
    state.counters["entries"] = static_cast<double>(count.entries);
    state.counters["declined"] = static_cast<double>(count.declined);
}

void BM_RescanPlainWalk(benchmark::State& state) {
    Library& lib = LibraryFor(state);
    GameCatalogue catalogue = lib.catalogue;
    for (auto _ : state) {
        for (int32_t g = 0; g < catalogue.GameCount(); ++g) {
            ApplySetStatus(catalogue, g, PlainAuditSet(catalogue, lib.engine, lib.dirs, g));
        }
    }
    SetCounters(state, catalogue);
}

// "&Rescan" in the browser, shown: the rescan above plus the status panels,
// row repaints and event processing between sets. A 10 ms timer runs
// meanwhile; the longest gap between its firings is how long a click or a
// paint could wait.
void BM_RescanInWindow(benchmark::State& state) {
    Library& lib = LibraryFor(state);
    Program program;
    program.engine = std::make_unique<FakeEngine>(lib.engine);
    program.catalogue = lib.catalogue;
    program.state.AppDir = lib.app.path().toStdString() + "/";
    auto form = std::make_unique<RomBrowserWindow>(program, nullptr);
    form->show();
    QApplication::processEvents();
    auto* rescan = form->findChild<QPushButton*>("rescan_button_");

    QElapsedTimer clock;
    qint64 last_ms = 0;
    qint64 longest_gap_ms = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now_ms = clock.elapsed();
        longest_gap_ms = std::max(longest_gap_ms, now_ms - last_ms);
        last_ms = now_ms;
    });
    for (auto _ : state) {
        clock.start();
        last_ms = 0;
        probe.start();
        rescan->click();
        // The click starts the rescan; its results come in through the event loop.
        while (form->ScanRunning()) {
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        }
        probe.stop();
        // The end of the rescan is one more wait for the timer.
        longest_gap_ms = std::max(longest_gap_ms, clock.elapsed() - last_ms);
    }
    SetCounters(state, program.catalogue);
    state.counters["longest_event_wait_ms"] = static_cast<double>(longest_gap_ms);
    form.reset();  // writes romstatus.ini into the library's folder
}

void BM_PythonZipfile(benchmark::State& state) {
    Library& lib = LibraryFor(state);
    const std::string manifest_path = JoinPath(lib.app.path().toStdString(), "manifest.tsv");
    std::ofstream(manifest_path) << lib.manifest;
    const std::string command =
        "python3 " WICKET_AUDIT_BENCH_SCRIPT " '" + lib.dirs[0] + "' '" + manifest_path + "'";
    std::string output;
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("python3 did not start");
            return;
        }
        char buffer[256];
        output.clear();
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        if (pclose(pipe) != 0) {
            state.SkipWithError("python3 failed");
            return;
        }
    }
    int ok = 0, problem = 0, missing = 0;
    std::sscanf(output.c_str(), "%d %d %d", &missing, &ok, &problem);
    state.counters["sets/s"] = benchmark::Counter(lib.catalogue.GameCount(),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ok"] = ok;
    state.counters["problem"] = problem;
    state.counters["missing"] = missing;
}

}  // namespace

void Shapes(benchmark::internal::Benchmark* bench) {
    const char* env = std::getenv("AUDIT_BENCH_SETS");
    bench->Args({env ? std::max(1, std::atoi(env)) : 10000, 8});
    bench->Args({500, 128});
    bench->ArgNames({"sets", "files"});
    bench->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

BENCHMARK(BM_RescanIndexed)->Apply(Shapes);
BENCHMARK(BM_RescanFirst)->Apply(Shapes);
BENCHMARK(BM_RescanUnchanged)->Apply(Shapes);
BENCHMARK(BM_LibzipFloor)->Apply(Shapes);
BENCHMARK(BM_PlainZipFloor)->Apply(Shapes);
BENCHMARK(BM_RescanPlainWalk)->Apply(Shapes);
BENCHMARK(BM_RescanInWindow)->Apply(Shapes);
BENCHMARK(BM_PythonZipfile)->Apply(Shapes)->Iterations(3);
