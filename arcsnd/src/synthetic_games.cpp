// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "catalogue.h"
#include "name_tables.h"
#include "rng.h"

// Generated games for scale tests: many makers (a few dominate), dozens of
// systems, years clustered around the early nineties, a third of the sets
// clones of an earlier parent.
namespace arcsnd {

namespace {

const char* const kSyllables[] = {"ka", "to", "mi", "ra", "shi", "no", "ze", "ha", "yu", "ko",
                                  "ta", "ne", "su", "ri", "mo",  "ga", "da", "be", "fu", "ki",
                                  "lo", "ve", "an", "or", "el",  "ix", "um", "ra", "qu", "po"};
constexpr int32_t kSyllableCount = sizeof(kSyllables) / sizeof(kSyllables[0]);
const char* const kMakerSuffixes[] = {"",      " Soft",  " Games", " Denshi",      " Kikaku",
                                      " Corp", " Works", " Co.",   " Electronics", " Amusement"};
constexpr int32_t kMakerSuffixCount = sizeof(kMakerSuffixes) / sizeof(kMakerSuffixes[0]);

const char* const kAdjectives[] = {
    "Super",   "Mega",   "Final",  "Cosmic",  "Crimson", "Silent",   "Thunder", "Iron",
    "Golden",  "Turbo",  "Shadow", "Royal",   "Atomic",  "Neon",     "Savage",  "Frozen",
    "Galaxy",  "Mystic", "Hyper",  "Burning", "Lucky",   "Wild",     "Steel",   "Phantom",
    "Crystal", "Sonic",  "Rapid",  "Blazing", "Ancient", "Electric", "Magic",   "Metal",
    "Ninja",   "Dragon", "Rocket", "Star",    "Lunar",   "Solar",    "Cyber",   "Jungle"};
const char* const kNouns[] = {
    "Fighter",  "Racer",   "Quest",   "Warrior", "Striker", "Blaster", "Force",   "Knight",
    "Panic",    "Attack",  "Legend",  "Squad",   "Raider",  "Hunter",  "Buster",  "Mahjong",
    "Puzzle",   "Soccer",  "Derby",   "Wars",    "Gunner",  "Patrol",  "Invader", "Saga",
    "Commando", "Pinball", "Bowling", "Circuit", "Dungeon", "Kingdom", "Academy", "Rally",
    "Storm",    "Tower",   "Zone",    "Harbor",  "Arena",   "Express", "Hero",    "Crisis"};
const char* const kSuffixes[] = {
    "",     "", "", "", " II", " 2", " 3", " Deluxe", " '9", ": The Revenge", ": Special Edition",
    " Plus"};
const char* const kRegions[] = {" (Japan)", " (US)",           " (World)",       " (Europe)",
                                " (Asia)",  " (Japan, rev A)", " (US, bootleg)", " (Korea)"};
const char kRegionLetters[] = {'j', 'u', 'w', 'e', 'a', 'r', 'b', 'k'};

template <typename T, size_t N>
constexpr int32_t Count(const T (&)[N]) {
    return static_cast<int32_t>(N);
}

std::string MakerName(int32_t index) {
    std::string name = kSyllables[index % kSyllableCount];
    name += kSyllables[(index / kSyllableCount) % kSyllableCount];
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + kMakerSuffixes[(index / (kSyllableCount * kSyllableCount)) % kMakerSuffixCount];
}

// A set name of at most 8 bytes, none of them 0, as one number: the names
// taken are kept as numbers, which hash and compare far faster than texts
// (bases share prefixes, so a numbered name may take many tries).
uint64_t PackedName(std::string_view name) {
    uint64_t packed = 0;
    std::memcpy(&packed, name.data(), std::min<size_t>(name.size(), sizeof packed));
    return packed;
}

// Set names are unique: a taken name gets a number, counting on from the
// last number given to the same base.
struct NameSpace {
    NumberSet used;
    std::unordered_map<uint64_t, int32_t> next_number;  // by packed base
};

std::string UniqueName(std::string base, NameSpace& names) {
    if (base.size() > 8) base.resize(8);
    if (names.used.Insert(PackedName(base))) return base;
    // The tries are made in a buffer: most of them find the name taken.
    char candidate[24];
    for (int32_t& n = ++names.next_number[PackedName(base)];; ++n) {
        char digits[12];
        const char* digits_end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        const size_t digit_count = static_cast<size_t>(digits_end - digits);
        const size_t kept = std::min(base.size(), 8 - std::min<size_t>(8, digit_count));
        std::memcpy(candidate, base.data(), kept);
        std::memcpy(candidate + kept, digits, digit_count);
        const std::string_view name(candidate, kept + digit_count);
        if (names.used.Insert(PackedName(name))) return std::string(name);
    }
}

std::string Letters(const std::string& word, size_t count) {
    std::string out;
    for (char c : word) {
        if (out.size() == count) break;
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

}  // namespace

std::vector<GameSpec> SyntheticGameSpecs(int32_t count) {
    Rng rng(0x5EED0F6A3E5ull);
    const int32_t maker_count = std::clamp(count / 20, 8, 5000);
    const int32_t board_count = static_cast<int32_t>(Boards().size());
    NameSpace used{NumberSet(static_cast<size_t>(count)), {}};
    std::vector<GameSpec> games;
    games.reserve(count);
    std::vector<int32_t> parents;  // indexes of earlier sets without a parent

    for (int32_t i = 0; i < count; ++i) {
        GameSpec game;
        const bool clone = !parents.empty() && rng.Chance(33);
        if (clone) {
            // Clones sit near their parent, as in a driver list.
            const int32_t window = std::min<int32_t>(static_cast<int32_t>(parents.size()), 50);
            const GameSpec& parent = games[parents[parents.size() - 1 - rng.Below(window)]];
            const int32_t region = rng.Below(Count(kRegions));
            game.parent = parent.set_name;
            game.title = parent.title + kRegions[region];
            game.maker = parent.maker;
            game.year = parent.year;
            game.board = parent.board;
            game.set_name = UniqueName(parent.set_name.substr(0, 7) + kRegionLetters[region], used);
            game.clone = rng.Chance(70) ? CloneKind::SameSound : CloneKind::OwnProgram;
            game.songs = parent.songs;
            game.endings = parent.endings;
            game.default_song = parent.default_song;
        } else {
            const std::string adjective = kAdjectives[rng.Below(Count(kAdjectives))];
            const std::string noun = kNouns[rng.Below(Count(kNouns))];
            game.title = adjective + " " + noun + kSuffixes[rng.Below(Count(kSuffixes))];
            game.set_name = UniqueName(Letters(adjective, 4) + Letters(noun, 4), used);
            // Half the games go to a few big makers, half spread over all.
            const int32_t maker =
                rng.Chance(50) ? (rng.Below(maker_count) * rng.Below(maker_count)) / maker_count
                               : rng.Below(maker_count);
            game.maker = MakerName(maker);
            const int32_t year = 1976 + rng.Below(12) + rng.Below(12) + rng.Below(12);
            game.year = rng.Chance(2) ? std::to_string(year / 10) + "?" : std::to_string(year);
            game.board = rng.Chance(40) ? rng.Below(9) : rng.Below(board_count);
            // Most games have a few dozen songs, some up to 200.
            const int32_t highest = 5 + (rng.Below(196) * rng.Below(196)) / 196;
            const int32_t first = rng.Chance(30) ? 0 : 1;
            if (highest > 20 && rng.Chance(40)) {
                const int32_t gap = highest / 2;
                game.songs = std::to_string(first) + "-" + std::to_string(gap - 1) + "," +
                             std::to_string(gap + 3) + "-" + std::to_string(highest);
            } else {
                game.songs = std::to_string(first) + "-" + std::to_string(highest);
            }
            game.endings = std::to_string(highest) + ":" + std::to_string(rng.Between(2, 8));
            game.default_song = first + 1 + rng.Below(3);
            parents.push_back(i);
        }
        game.rom_prefix = game.set_name;
        games.push_back(std::move(game));
    }
    return games;
}

}  // namespace arcsnd
