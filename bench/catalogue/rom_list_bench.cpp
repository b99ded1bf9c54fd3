// SPDX-License-Identifier: GPL-3.0-or-later
// Run: QT_QPA_PLATFORM=offscreen build/bench/catalogue/rom_list_bench
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <numeric>
#include <random>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include "catalogue/rom_browser_window.h"
#include "catalogue/rom_list_filter.h"
#include "catalogue/rom_list_sort.h"
#include "catalogue/search_words.h"
#include "catalogue/title_search.h"
#include "model/program.h"
#include "platform/text_codec.h"

namespace {

// A catalogue shaped like a real one: titles from a few hundred words with
// many shared beginnings, a few dozen makers in two letter cases, the fixed
// system names, years over three decades, a third of the sets available.
GameCatalogue SyntheticCatalogue(int32_t count) {
    static const std::array<const char*, 24> words{
        "Super", "Street", "Fighter", "Galaxy", "Dragon", "Ninja",  "Racing",  "Force",
        "Space", "Battle", "Star",    "Metal",  "Final",  "Quiz",   "Mahjong", "Knight",
        "Turbo", "Power",  "Thunder", "Blade",  "Cyber",  "Legend", "World",   "Zero"};
    static const std::array<const char*, 12> makers{"Namco",  "Capcom",  "Sega",      "Taito",
                                                    "Konami", "Irem",    "Data East", "Atari",
                                                    "SNK",    "Toaplan", "Jaleco",    "Midway"};
    const std::vector<std::string>& systems = SystemItems();
    std::mt19937 random(65536);
    GameCatalogue catalogue;
    catalogue.games.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        GameRecord game;
        game.Zip = "set" + std::to_string((i * 7919) % count);
        game.Desc = std::string(words[random() % words.size()]) + " " +
                    words[random() % words.size()] + " " + std::to_string(random() % 100);
        game.SortDesc = game.Desc;
        game.Year = std::to_string(1975 + random() % 31);
        game.Maker = makers[random() % makers.size()];
        if (random() % 5 == 0) game.Maker[0] = static_cast<char>(std::tolower(game.Maker[0]));
        game.System = systems[1 + random() % (systems.size() - 1)];
        game.Status = static_cast<RomStatus>(random() % 3);
        game.HasList = random() % 4 == 0;
        game.Index = i;
        if (game.Status == RomStatus::OK) ++catalogue.AvailableCount;
        catalogue.games.push_back(std::move(game));
    }
    return catalogue;
}

const GameCatalogue& CatalogueOf(int32_t count) {
    static std::map<int32_t, GameCatalogue> catalogues;
    auto found = catalogues.find(count);
    if (found == catalogues.end()) {
        found = catalogues.emplace(count, SyntheticCatalogue(count)).first;
    }
    return found->second;
}

void BM_BuildSortKeys(benchmark::State& state) {
    const GameCatalogue& catalogue = CatalogueOf(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildRomSortKeys(catalogue, Language::EN));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildSortKeys)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

// The same with a full locale collation (the bench usually runs under the C
// locale, whose collation is plain code point order).
void BM_BuildSortKeysEnglishCollation(benchmark::State& state) {
    const GameCatalogue& catalogue = CatalogueOf(static_cast<int32_t>(state.range(0)));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildRomSortKeys(catalogue, Language::EN, english));
    }
}
BENCHMARK(BM_BuildSortKeysEnglishCollation)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

// Filter and sort as UpdateListView does, with keys already built.
void FilterAndSort(benchmark::State& state, RomListFilter filter, SortHistory history) {
    const GameCatalogue& catalogue = CatalogueOf(static_cast<int32_t>(state.range(0)));
    const RomSortKeys keys = BuildRomSortKeys(catalogue, Language::EN);
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<int32_t> games = FilterGames(catalogue, filter);
        SortGames(games, catalogue, keys, history);
        rows = games.size();
        benchmark::DoNotOptimize(games.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetComplexityN(state.range(0));
}

void BM_FilterSortAllByTitle(benchmark::State& state) {
    FilterAndSort(state, RomListFilter{}, {1, 2, 3, 4, 5, 6});
}
BENCHMARK(BM_FilterSortAllByTitle)
    ->RangeMultiplier(4)
    ->Range(2048, 65536)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void BM_FilterSortAllByListDescYearDesc(benchmark::State& state) {
    FilterAndSort(state, RomListFilter{}, {-6, -2, 4, 1, 3, 5});
}
BENCHMARK(BM_FilterSortAllByListDescYearDesc)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_FilterSortNamcoAvailable(benchmark::State& state) {
    FilterAndSort(state, RomListFilter{"--", "Namco", 1}, {1, 2, 3, 4, 5, 6});
}
BENCHMARK(BM_FilterSortNamcoAvailable)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

// The window's whole UpdateListView: filter, sort, model reset, selection
// restore (one pass over every row's Zip) and the count.
void BM_WindowUpdateListView(benchmark::State& state) {
    Program program;
    // The window reads and writes its status cache in the program's folder.
    QTemporaryDir app_dir;
    program.state.AppDir = app_dir.path().toStdString() + "/";
    program.catalogue = CatalogueOf(static_cast<int32_t>(state.range(0)));
    program.settings.SELECT = program.catalogue.games.back().Zip;
    RomBrowserWindow form(program, nullptr);
    for (auto _ : state) {
        form.UpdateListView();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WindowUpdateListView)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

// A header click at 65,536 games while the window is shown: history, sort,
// model reset, selection and a paint of the visible rows.
void BM_WindowColumnClickShown(benchmark::State& state) {
    Program program;
    // The window reads and writes its status cache in the program's folder.
    QTemporaryDir app_dir;
    program.state.AppDir = app_dir.path().toStdString() + "/";
    program.catalogue = CatalogueOf(static_cast<int32_t>(state.range(0)));
    RomBrowserWindow form(program, nullptr);
    form.show();
    QApplication::processEvents();
    auto* list = form.findChild<QTableView*>("game_table_");
    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % 6;
        emit list->horizontalHeader()->sectionClicked(column);
        list->viewport()->repaint();
    }
    form.hide();
}
BENCHMARK(BM_WindowColumnClickShown)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

// Creating the window: sort keys, manufacturer box, status cache, first list
// and selection; destroying it writes the cache.
void BM_WindowCreate(benchmark::State& state) {
    Program program;
    // The window reads and writes its status cache in the program's folder.
    QTemporaryDir app_dir;
    program.state.AppDir = app_dir.path().toStdString() + "/";
    program.catalogue = CatalogueOf(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        RomBrowserWindow form(program, nullptr);
        benchmark::DoNotOptimize(&form);
    }
}
BENCHMARK(BM_WindowCreate)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

// Type-ahead that finds nothing reads every title once.
void BM_TypeAheadMiss(benchmark::State& state) {
    const GameCatalogue& catalogue = CatalogueOf(static_cast<int32_t>(state.range(0)));
    const auto title = [&catalogue](int32_t row) {
        return DecodeText(catalogue.games[static_cast<size_t>(row)].Desc, Language::EN);
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            FindTitleRow(catalogue.GameCount(), title, QStringLiteral("xyz"), 0, true));
    }
}
BENCHMARK(BM_TypeAheadMiss)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

// The search field's texts as "dragon nam" is typed, one a keystroke.
const std::vector<QString>& TypedTexts() {
    static const std::vector<QString> texts = [] {
        const QString typed = QStringLiteral("dragon nam");
        std::vector<QString> prefixes;
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            prefixes.push_back(typed.left(length));
        }
        return prefixes;
    }();
    return texts;
}

// Folding every title, set name and maker once, on the first search.
void BM_SearchIndexBuild(benchmark::State& state) {
    const GameCatalogue& catalogue = CatalogueOf(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        GameSearchIndex index(catalogue, Language::EN);
        benchmark::DoNotOptimize(&index);
    }
}
BENCHMARK(BM_SearchIndexBuild)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

// One keystroke's filtering with the index built: the words folded and every
// game matched against them and the three filters.
void BM_SearchFilterKeystroke(benchmark::State& state) {
    const GameCatalogue& catalogue = CatalogueOf(static_cast<int32_t>(state.range(0)));
    const GameSearchIndex index(catalogue, Language::EN);
    const RomListFilter filter;
    size_t keystroke = 0;
    for (auto _ : state) {
        const QString& typed = TypedTexts()[keystroke++ % TypedTexts().size()];
        const GameSearch search{&index, SearchWordsOf(typed)};
        benchmark::DoNotOptimize(FilterGames(catalogue, filter, search));
    }
}
BENCHMARK(BM_SearchFilterKeystroke)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

// One keystroke in the window's search field, index already built: filter,
// sort, model reset, selection and count, as the user waits for them.
void BM_WindowSearchKeystroke(benchmark::State& state) {
    Program program;
    QTemporaryDir app_dir;
    program.state.AppDir = app_dir.path().toStdString() + "/";
    program.catalogue = CatalogueOf(static_cast<int32_t>(state.range(0)));
    RomBrowserWindow form(program, nullptr);
    auto* field = form.findChild<QLineEdit*>("search_field_");
    field->setText(QStringLiteral("x"));  // builds the index
    size_t keystroke = 0;
    for (auto _ : state) {
        field->setText(TypedTexts()[keystroke++ % TypedTexts().size()]);
    }
}
BENCHMARK(BM_WindowSearchKeystroke)->Arg(2000)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace
