// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include "model/engine_api.h"
#include "model/game_catalogue.h"

namespace {

constexpr int32_t kGames = kMaxGames;

std::string SetName(int32_t game) {
    char text[16];
    std::snprintf(text, sizeof text, "set%05d", game);
    return text;
}

// An engine reporting kGames games spread over 16 boards.
class ManyGamesEngine final : public EngineApi {
public:
    int32_t Init(void*, arcsnd_callback) override { return 0; }
    int32_t Run(int32_t, int32_t) override { return 0; }
    void SetOption(int32_t, int32_t) override {}
    void Shutdown() override {}
    int32_t InfoInt(int32_t query, int32_t argument) override {
        return query == 1 ? kGames : argument % 16;
    }
    std::string InfoStr(int32_t query, int32_t argument) override {
        switch (query) {
            case 0:
                return SetName(argument);
            case 1:
                return "Synthetic Game Title Number " + std::to_string(argument);
            case 2:
                return argument % 3 == 0 ? "" : SetName(argument - argument % 3);
            case 8:
                return "1995";
            default:
                return "Text of query " + std::to_string(query);
        }
    }
};

// A program folder whose lists/en/ holds titles.txt with one line per game
// and a track list for every second game; lists/jp/titles.txt names three
// games, as the tables that come with the program do.
class ListFolder {
public:
    ListFolder() {
        std::filesystem::create_directories(AppDir() + "lists/en");
        std::filesystem::create_directories(AppDir() + "lists/jp");
        std::ofstream few_titles(AppDir() + "lists/jp/titles.txt", std::ios::binary);
        for (int32_t i : {5, kGames / 2, kGames - 1})
            few_titles << SetName(i) << "\tLocalized Title " << i << "\r\n";
        std::ofstream titles(AppDir() + "lists/en/titles.txt", std::ios::binary);
        for (int32_t i = 0; i < kGames; ++i) {
            titles << SetName(i) << "\tLocalized Title " << i << "\tSort Key " << i << "\r\n";
            if (i % 2 == 0) std::ofstream(AppDir() + "lists/en/" + SetName(i) + ".lst") << "";
        }
    }
    std::string AppDir() const { return dir_.path().toStdString() + "/"; }

private:
    QTemporaryDir dir_;
};

const ListFolder& SharedListFolder() {
    static const ListFolder folder;
    return folder;
}

void BM_BuildCatalogue(benchmark::State& state) {
    ManyGamesEngine engine;
    for (auto _ : state) benchmark::DoNotOptimize(BuildCatalogue(engine));
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

void BM_ApplyTitleTable(benchmark::State& state) {
    ManyGamesEngine engine;
    GameCatalogue catalogue = BuildCatalogue(engine);
    const std::string app_dir = SharedListFolder().AppDir();
    for (auto _ : state) benchmark::DoNotOptimize(ApplyTitleTable(catalogue, app_dir, "lists/en/"));
}
BENCHMARK(BM_ApplyTitleTable)->Unit(benchmark::kMillisecond);

// The usual case at start-up: a table of a few lines against a large catalogue.
void BM_ApplyTitleTableFewTitles(benchmark::State& state) {
    ManyGamesEngine engine;
    GameCatalogue catalogue = BuildCatalogue(engine);
    const std::string app_dir = SharedListFolder().AppDir();
    for (auto _ : state) benchmark::DoNotOptimize(ApplyTitleTable(catalogue, app_dir, "lists/jp/"));
}
BENCHMARK(BM_ApplyTitleTableFewTitles)->Unit(benchmark::kMillisecond);

void BM_RefreshListFlags(benchmark::State& state) {
    ManyGamesEngine engine;
    GameCatalogue catalogue = BuildCatalogue(engine);
    const std::string app_dir = SharedListFolder().AppDir();
    for (auto _ : state) RefreshListFlags(catalogue, app_dir, "lists/en/");
}
BENCHMARK(BM_RefreshListFlags)->Unit(benchmark::kMillisecond);

// The same flags probed one file at a time, for comparison.
void BM_RefreshListFlagPerGame(benchmark::State& state) {
    ManyGamesEngine engine;
    GameCatalogue catalogue = BuildCatalogue(engine);
    const std::string app_dir = SharedListFolder().AppDir();
    for (auto _ : state) {
        for (GameRecord& game : catalogue.games) RefreshListFlag(game, app_dir, "lists/en/");
    }
}
BENCHMARK(BM_RefreshListFlagPerGame)->Unit(benchmark::kMillisecond);

// One title line matched by a scan of the catalogue, for comparison with the
// index ApplyTitleTable builds: the cost of a set name in the middle of the list.
void BM_ScanForSetName(benchmark::State& state) {
    ManyGamesEngine engine;
    const GameCatalogue catalogue = BuildCatalogue(engine);
    const std::string wanted = SetName(kGames / 2);
    for (auto _ : state) {
        size_t found = 0;
        while (found < catalogue.games.size() && catalogue.games[found].Zip != wanted) ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ScanForSetName)->Unit(benchmark::kMicrosecond);

}  // namespace
