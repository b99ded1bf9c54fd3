// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_list_filter.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include <QCollator>
#include <QSet>

#include "catalogue/search_words.h"
#include "platform/text_codec.h"

namespace {

bool QueryMatches(const std::string& query, const std::string& text) {
    if (query == kNoFilter) return true;
    return !query.empty() && text.find(query) != std::string::npos;
}

bool ConditionMatches(int32_t rom_condition, RomStatus status) {
    switch (rom_condition) {
        case 0:
            return true;
        case 1:
            return status == RomStatus::OK;
        case 2:
            return status != RomStatus::OK;
        default:
            return false;
    }
}

}  // namespace

RomListFilter FilterFromSettings(const Settings& settings) {
    return RomListFilter{settings.QUERY1, settings.QUERY2, settings.ROM_CONDITION};
}

bool PassesRomFilter(const GameRecord& game, const RomListFilter& filter) {
    return QueryMatches(filter.system, game.System) &&
           QueryMatches(filter.manufacturer, game.Maker) &&
           ConditionMatches(filter.rom_condition, game.Status);
}

std::vector<int32_t> FilterGames(const GameCatalogue& catalogue, const RomListFilter& filter) {
    return FilterGames(catalogue, filter, GameSearch{});
}

std::vector<int32_t> FilterGames(const GameCatalogue& catalogue, const RomListFilter& filter,
                                 const GameSearch& search) {
    std::vector<int32_t> games;
    const bool searching = !search.words.empty();
    if (searching && !search.index) return games;
    games.reserve(catalogue.games.size());
    for (size_t i = 0; i < catalogue.games.size(); ++i) {
        const auto game = static_cast<int32_t>(i);
        if (!PassesRomFilter(catalogue.games[i], filter)) continue;
        if (searching && !search.index->Matches(game, search.words)) continue;
        games.push_back(game);
    }
    return games;
}

std::vector<std::string> ManufacturerItems(const GameCatalogue& catalogue, Language language,
                                           const QLocale& locale) {
    struct Item {
        std::string bytes;
        QString text;
    };
    std::vector<Item> items;
    std::unordered_set<std::string_view> seen_bytes;
    QSet<QString> seen;  // case-folded
    for (const GameRecord& game : catalogue.games) {
        if (!seen_bytes.insert(game.Maker).second) continue;
        QString text = DecodeText(game.Maker, language);
        const QString folded = text.toCaseFolded();
        if (seen.contains(folded)) continue;
        seen.insert(folded);
        items.push_back(Item{game.Maker, std::move(text)});
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&collator](const Item& a, const Item& b) {
        return collator.compare(a.text, b.text) < 0;
    });
    std::vector<std::string> result;
    result.reserve(items.size());
    for (Item& item : items) result.push_back(std::move(item.bytes));
    return result;
}

const std::vector<std::string>& SystemItems() {
    static const std::vector<std::string> items{
        "--",
        "Asterix",
        "Atari System 1",
        "Atari System 2",
        "Bally/Midway Super Sound I/O",
        "Baraduke",
        "Big Run",
        "CPS-1",
        "Capcom QSound",
        "Crude Buster",
        "DECO32",
        "DECO8",
        "Do! Run Run",
        "Double Dragon",
        "F3/Super Z/JC Systems",
        "GX400",
        "Galaga",
        "Gauntlet",
        "Ghosts and Goblins",
        "Gottlieb System 3",
        "Gunbird",
        "ITech32",
        "Irem M62",
        "Irem M72/M81/M83/M97/M99",
        "Irem M92",
        "ITech32",
        "Jaleco Mega System 1",
        "Jaleco Mega System 32",
        "JSA-1",
        "JSA-2",
        "JSA-3",
        "Legion",
        "ArcSnd HLE driver",
        "Mappy",
        "Midway DCS95",
        "Midway Digital Compressed Sound",
        "Model 1/2",
        "Model 2A/2B/2C",
        "Model 3",
        "Mystic Warrior",
        "Namco ND-1",
        "Namco System 1",
        "Namco System 2",
        "Namco System 12",
        "Namco System 21",
        "Namco System 86",
        "Neo Geo",
        "Ninja Gaiden",
        "OutRun",
        "Parodius",
        "Psycho Soldier",
        "Raiden",
        "Raizing",
        "Rastan",
        "Robocop",
        "Salamander",
        "Scramble / Super Cobra",
        "Sega Digital Sound Board",
        "Sega System 1/2",
        "Seibu SPI",
        "Side Arms",
        "Sonic Wings",
        "System 16",
        "System 18",
        "System 32",
        "System GX",
        "Taito AIR/B/Dual68k/H/F2 Systems",
        "Taito FX-1 System",
        "Taito Z System",
        "Tattoo Assassins",
        "Tecmo",
        "Terra Cresta",
        "The New Zealand Story",
        "Thunder Cross",
        "Toaplan1",
        "Twin16",
        "Viva Nonno HLE driver",
        "Williams Y-Unit",
        "Xexex",
        "X Board",
        "Y Board",
    };
    return items;
}
