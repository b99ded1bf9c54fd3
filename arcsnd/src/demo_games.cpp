// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue.h"

namespace arcsnd {

namespace {

// One row per demo set. Each field is copied to the GameSpec field of the same name in
// DemoGameSpecs; the literals last for the whole program.
struct DemoRow {
    const char* set_name;
    const char* title;
    // Empty for a parent. For a clone, it is another row's `set_name`.
    const char* parent;
    CloneKind clone;
    const char* maker;
    // Not always four digits: one row gives "199?".
    const char* year;
    int32_t board;
    // Comma-separated numbers and ascending ranges, such as "1-6,8-11,13-18", passed on unparsed.
    const char* songs;
    // Comma-separated "a:b" pairs, passed on unparsed. A row that is not a clone may still leave
    // this empty.
    const char* endings;
    const char* quiet;
    // In every row that is not a SameSound clone, this number lies within that row's `songs`
    // ranges. For example, 16 lies in "0-24,32-40".
    int32_t default_song;
    // True only for "prmcheck" and its clone "prmchku".
    bool has_prom;
    // Each parent's prefix is two distinct letters; each clone's is its parent's with one letter
    // added, as "as" and "asj".
    const char* rom_prefix;
};

// Short names keep each table row to a line or two.
constexpr CloneKind kNone = CloneKind::None;
constexpr CloneKind kSame = CloneKind::SameSound;
constexpr CloneKind kOwn = CloneKind::OwnProgram;

// Clones follow their parents. A SameSound clone takes its songs from the
// parent, so its song fields stay empty. Which zips the demo tool writes for
// these sets (and which it damages) is decided in the demo tool.
const DemoRow kDemoRows[] = {
    {"alphsqd", "Alpha Squadron", "", kNone, "Kazemaru", "1983", 0, "1-6,8-11,13-18",
     "1:2,2:3,10:4,18:8", "4", 3, false, "as"},
    {"alphsqdj", "Alpha Squadron (Japan)", "alphsqd", kSame, "Kazemaru", "1983", 0, "", "", "", 0,
     false, "asj"},
    {"starlnc", "Star Lancer: Second Wave", "", kNone, "Polestar", "1986", 1, "0-24,32-40",
     "0:1,20:2,21:3,40:12", "", 16, false, "sl"},
    {"whodare", "Who Dares?", "", kNone, "Tornado Soft", "1989", 4, "1-9,16-25", "9:2,25:6", "", 2,
     false, "wd"},
    {"tankfrc", "Tank/Force", "", kNone, "Redwood Games", "1985", 3, "1-12", "11:2,12:3", "", 5,
     false, "tf"},
    {"fireice", "Fire/Ice: Who Wins?", "", kNone, "Amberline", "1991", 5, "1-30", "28:2,29:3,30:10",
     "6", 7, false, "fi"},
    {"qgakuen", "Quiz Gakuen \"Q&A\" <Special>", "", kNone, "Nishiki Denshi", "1994", 7, "1-15,20",
     "15:2,20:4", "", 4, false, "qg"},
    {"gstrm", "Gale Storm", "", kNone, "Seiryu", "1993", 2, "1-40,48-64", "40:3,64:12", "12", 16,
     false, "gs"},
    {"gstrmu", "Gale Storm (US, revised)", "gstrm", kOwn, "Seiryu", "1993", 2, "1-40,48-66",
     "40:3,66:6", "", 16, false, "gsu"},
    {"kngtrd", "Knight Road", "", kNone, "Hoshizora", "1987", 1, "1-20", "19:2,20:8", "", 2, false,
     "kr"},
    {"kngtrdj", "Kishi no Michi (Japan)", "kngtrd", kSame, "Hoshizora", "1987", 1, "", "", "", 0,
     false, "krj"},
    {"rollerb", "Roller Bout", "", kNone, "Vantage Amusement", "1990", 4, "1-14", "14:4", "", 3,
     false, "rb"},
    {"hexmaze", "Hex Maze", "", kNone, "Cobalt Kikaku", "1984", 0, "1-8", "8:2", "", 2, false,
     "hm"},
    {"tidewalk", "Tide Walker", "", kNone, "Mizuumi", "1995", 8, "1-22", "22:6", "", 3, false,
     "tw"},
    {"tidewalkj", "Shiomichi Walker (Japan)", "tidewalk", kSame, "Mizuumi", "1995", 8, "", "", "",
     0, false, "twj"},
    {"brkbrick", "Break Brick 2000", "", kNone, "Gemini Works", "1999", 2, "1-10", "10:2", "", 2,
     false, "bb"},
    {"cndlbrn", "Candle Burner", "", kNone, "Nishiki Denshi", "1992", 5, "1-16", "16:3", "", 4,
     false, "cb"},
    {"lostchip", "Lost Chip", "", kNone, "Brightstone", "1988", 3, "1-9", "9:2", "", 2, false,
     "lc"},
    {"prmcheck", "Prism Checker", "", kNone, "Tsubame Corp", "1990", 6, "1-12", "12:2", "", 2, true,
     "pc"},
    {"prmchku", "Prism Checker (US)", "prmcheck", kOwn, "Tsubame Corp", "1990", 6, "1-13", "13:2",
     "", 2, true, "pcu"},
    {"cavern", "Cavern Crawler", "", kNone, "Orbit Interactive", "1982", 0, "0-7", "7:2", "", 1,
     false, "cc"},
    {"matrim", "Mat Rim Clash", "", kNone, "Vantage Amusement", "2003", 8, "1-40", "40:6", "", 5,
     false, "mr"},
    {"ridgerac", "Ridge Rally Circuit", "", kNone, "Redwood Games", "1994", 7, "1-24", "24:4", "",
     2, false, "rr"},
    {"qndream", "Quiz Nanairo Dreams", "", kNone, "Nishiki Denshi", "1996", 5, "1-30", "30:4", "",
     6, false, "qn"},
    {"sonicchp", "Sonic Championship", "", kNone, "Seiryu", "1996", 2, "1-50", "50:8", "", 10,
     false, "sc"},
    {"moonbase", "Moon Base Zero", "", kNone, "Kazemaru", "1980", 0, "1-5", "5:2", "", 2, false,
     "mb"},
    {"neonrun", "Neon Runner", "", kNone, "Polestar", "1996", 8, "0-120,128-160,176-200",
     "1:1,120:2,160:4,200:16", "", 32, false, "nr"},
    {"neonrunj", "Neon Runner (Japan, Ver. 1.1)", "neonrun", kOwn, "Polestar", "1996", 8,
     "0-100,112-150", "150:8", "", 32, false, "nrj"},
    {"pinbplz", "Pinball Plaza", "", kNone, "Amberline", "1993", 7, "1-18", "17:2,18:2", "", 3,
     false, "pp"},
    {"skyhook", "Sky Hook", "", kNone, "Redwood Games", "1981", 3, "1-7", "7:1", "", 2, false,
     "sh"},
    {"dragwng", "Dragon Wing: The Awakening", "", kNone, "Seiryu", "1997", 5, "1-36,40-44", "44:12",
     "", 8, false, "dw"},
    {"dragwnga", "Dragon Wing: The Awakening (Asia)", "dragwng", kSame, "Seiryu", "1997", 5, "", "",
     "", 0, false, "dwa"},
    {"glasslab", "Glass Labyrinth", "", kNone, "Mizuumi", "1991", 1, "1-16", "16:4", "", 2, false,
     "gl"},
    {"thedge", "Turbo Hedge", "", kNone, "Hoshizora", "1998", 2, "1-28", "27:2,28:8", "", 3, false,
     "th"},
    {"spellbnd", "Spellbound Tower", "", kNone, "Vantage Amusement", "1988", 4, "1-20", "20:6", "",
     4, false, "sb"},
    {"ironhrb", "Iron Harbor", "", kNone, "Cobalt Kikaku", "1986", 6, "1-11", "11:2", "", 3, false,
     "ih"},
    {"lunapark", "Luna Park Panic", "", kNone, "Gemini Works", "199?", 7, "1-19", "", "", 2, false,
     "lp"},
    {"mahjkage", "Mahjong Kagerou", "", kNone, "Nishiki Denshi", "1990", 0, "1-10", "9:2,10:2", "",
     3, false, "mk"},
    {"pixpuzl", "Pixel Puzzle Party", "", kNone, "Brightstone", "2001", 8, "1-32", "", "", 5, false,
     "px"},
    {"rocketgp", "Rocket GP '94", "", kNone, "Tsubame Corp", "1994", 1, "1-26", "26:4", "", 6,
     false, "rg"},
    {"rocketgpj", "Rocket GP '94 (Japan)", "rocketgp", kSame, "Tsubame Corp", "1994", 1, "", "", "",
     0, false, "rgj"},
    {"shdwdojo", "Shadow Dojo", "", kNone, "Orbit Interactive", "1989", 2, "1-24", "24:8", "", 2,
     false, "sd"},
    {"quadblk", "Quad Blocks", "", kNone, "Kazemaru", "1989", 3, "1-6", "6:2", "", 2, false, "qb"},
    {"volcvlt", "Volcano Vault", "", kNone, "Polestar", "1992", 4, "1-28", "", "", 4, false, "vv"},
    {"wavesurf", "Wave Surfer", "", kNone, "Tornado Soft", "1997", 5, "1-21", "21:3", "", 2, false,
     "ws"},
    {"zenithx", "Zenith X", "", kNone, "Amberline", "2004", 6, "1-40", "40:8", "", 9, false, "zx"},
};

}  // namespace

// Builds one GameSpec per row, in table order, so the table's parent-before-clone order carries
// over.
std::vector<GameSpec> DemoGameSpecs() {
    std::vector<GameSpec> specs;
    for (const DemoRow& row : kDemoRows) {
        GameSpec spec;
        spec.set_name = row.set_name;
        spec.title = row.title;
        spec.parent = row.parent;
        spec.clone = row.clone;
        spec.maker = row.maker;
        spec.year = row.year;
        spec.board = row.board;
        spec.songs = row.songs;
        spec.endings = row.endings;
        spec.quiet = row.quiet;
        spec.default_song = row.default_song;
        spec.has_prom = row.has_prom;
        spec.rom_prefix = row.rom_prefix;
        specs.push_back(std::move(spec));
    }
    // A short loop, to hear (and test) a loop come round quickly.
    specs[0].loop_bars = "5:1";
    return specs;
}

}  // namespace arcsnd
