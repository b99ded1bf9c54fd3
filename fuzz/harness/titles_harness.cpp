// SPDX-License-Identifier: GPL-3.0-or-later
// The title table "titles.txt": only titles change, and a title is one field.
#include <QDir>

#include "fuzz_targets.h"
#include "model/game_catalogue.h"
#include "scratch_dir.h"

namespace {

// Set names the seeds use, one of them twice: only the first takes titles.
GameCatalogue SmallCatalogue() {
    // Six games whose set names include "abc" at positions 0 and 2, an empty name and a name with
    // a space; Desc and SortDesc both start as "Engine " plus the name, so any title the table
    // applies shows up as a change.
    GameCatalogue catalogue;
    const char* const zips[] = {"abc", "def", "abc", "qndream", "", "x y"};
    for (const char* zip : zips) {
        GameRecord game;
        game.Zip = zip;
        game.Desc = game.SortDesc = std::string("Engine ") + zip;
        // GameCount is read before the push, so each Index equals the game's position: 0 through
        // 5.
        game.Index = catalogue.GameCount();
        catalogue.games.push_back(std::move(game));
    }
    return catalogue;
}

// Only TAB and LF make more than one field here; a CR or any other byte passes.
bool IsOneField(const std::string& text) { return text.find_first_of("\t\n") == std::string::npos; }

}  // namespace

std::string FuzzTitleTable(std::string_view input) {
    // Static, so the folder is made once per process; if that fails, every later input reports the
    // write error.
    static const bool folder_made =
        QDir().mkpath(QString::fromStdString(ScratchDir() + "titles/en"));
    if (!folder_made || !WriteScratchFile(ScratchDir() + "titles/en/titles.txt", input))
        return "cannot write the scratch title table";

    // The untouched copy that each game is compared against after the table is applied.
    const GameCatalogue before = SmallCatalogue();
    GameCatalogue catalogue = before;
    // Whatever bytes the table holds, applying it must give an empty error.
    const std::string error = ApplyTitleTable(catalogue, ScratchDir(), "titles/en/");
    if (!error.empty()) return "a readable table gave an error: " + error;

    for (size_t i = 0; i < catalogue.games.size(); ++i) {
        const GameRecord& game = catalogue.games[i];
        const GameRecord& old = before.games[i];
        if (game.Zip != old.Zip || game.Index != old.Index) return "a set name or index changed";
        // Index 2 is the second "abc", so it must keep its seeded titles.
        if (i == 2 && (game.Desc != old.Desc || game.SortDesc != old.SortDesc))
            return "a second game of the same set name took a title";
        // Only titles that changed are checked, so the seeded ones never need to pass.
        if (game.Desc != old.Desc && !IsOneField(game.Desc)) return "a title holds a TAB or LF";
        if (game.SortDesc != old.SortDesc && !IsOneField(game.SortDesc))
            return "a sort title holds a TAB or LF";
    }
    return {};
}
