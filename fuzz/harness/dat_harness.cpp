// SPDX-License-Identifier: GPL-3.0-or-later
// A DAT of music packs: parsed, its games collected behind a demo set of the
// same name as one of the seeds' packs, then laid out as a catalogue. Every
// game that comes through must be safe to use as a zip name and to query.
#include <string>
#include <vector>

#include "catalogue.h"
#include "dat_reader.h"
#include "fuzz_targets.h"
#include "pack_catalogue.h"

namespace {

// Bytes below 0x20 and DEL (0x7F) count as control characters, so tab and newline fail too: "a\tb"
// returns true. The cast to unsigned char keeps bytes of 0x80 and up, as in UTF-8 text, from
// reading as negative and being flagged.
bool HasControlCharacter(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Each line the parser reports must begin with the file name passed to ParseDat plus a colon;
// rfind at position 0 is a prefix test. Each line must also stay on one line. An empty list
// passes, and the first failure found is returned.
std::string CheckProblems(const std::vector<std::string>& problems) {
    for (const std::string& line : problems) {
        if (line.rfind("dats/fuzz.dat:", 0) != 0) return "a problem line without file name";
        if (line.find('\n') != std::string::npos) return "a problem line spans lines";
    }
    return {};
}

// Set and parent names must be plain names because they are later used as zip names. Descriptive
// texts must hold no control character. Each game needs at least one file, and every file needs a
// non-empty name.
std::string CheckGames(const std::vector<arcsnd::DatGame>& games) {
    for (const arcsnd::DatGame& game : games) {
        if (!arcsnd::IsPlainSetName(game.name)) return "a set name that is not a plain file name";
        if (!game.cloneof.empty() && !arcsnd::IsPlainSetName(game.cloneof))
            return "a parent name that is not a plain file name";
        if (HasControlCharacter(game.description) || HasControlCharacter(game.manufacturer) ||
            HasControlCharacter(game.year) || HasControlCharacter(game.system))
            return "a catalogue text holds a control character";
        if (game.roms.empty()) return "a game without files";
        for (const arcsnd::RomImage& rom : game.roms) {
            if (rom.name.empty() || HasControlCharacter(rom.name)) return "a bad file name";
        }
    }
    return {};
}

// A negative parent_index means no parent and passes; only indices past the end fail. A music
// pack's parent must itself be a pack.
std::string CheckCatalogue(const arcsnd::Catalogue& catalogue) {
    const auto& boards = catalogue.BoardList();
    for (int32_t g = 0; g < catalogue.GameCount(); ++g) {
        const arcsnd::GameSpec& game = catalogue.Game(g);
        if (game.board < 0 || game.board >= static_cast<int32_t>(boards.size()))
            return "a game on a board that does not exist";
        if (game.parent_index >= catalogue.GameCount()) return "a parent outside the catalogue";
        if (game.music_pack && game.parent_index >= 0 &&
            !catalogue.Game(game.parent_index).music_pack)
            return "a pack whose parent is a demo game";
        for (int32_t j = 0; j < game.image_count; ++j) {
            const arcsnd::RomImage& image = catalogue.Image(g, j);
            // CRCs are compared only for pack files whose CRC is known; demo games and unknown
            // CRCs are skipped.
            if (game.music_pack && catalogue.ExpectedCrc(g, j) != image.listed_crc &&
                image.crc_known)
                return "a pack file's CRC differs from its DAT";
        }
    }
    return {};
}

}  // namespace

// Parses the input, checks the parser's problem lines and games, hands the games to the pack
// collector beside one demo game, builds a catalogue from the result and checks it. The first
// failed check ends the run with its text.
std::string FuzzDatFile(std::string_view input) {
    std::vector<std::string> problems;
    auto games = arcsnd::ParseDat(input, "dats/fuzz.dat",
                                  [&](const std::string& line) { problems.push_back(line); });
    if (std::string fault = CheckProblems(problems); !fault.empty()) return fault;
    if (std::string fault = CheckGames(games); !fault.empty()) return fault;

    // One demo game is present before collecting, so that a pack can name it and attach to it.
    std::vector<arcsnd::GameSpec> specs(1);
    specs[0].set_name = "megaman2";  // a demo-like set the seeds also name
    specs[0].songs = "1";
    std::vector<arcsnd::BoardInfo> boards = arcsnd::Boards();
    // The game count is taken here because `games` is moved into the collector on the next lines.
    const size_t parsed = games.size();
    // The collector's messages are dropped; only its effect on `specs` is checked.
    arcsnd::PackGameCollector collector(specs, boards, [&](const std::string&) {});
    collector.Add(std::move(games), "dats/fuzz.dat");
    // At most one spec per parsed game may be added to the demo one: with 3 parsed games, more
    // than 4 specs fails.
    if (specs.size() > 1 + parsed) return "more games than the DAT held";
    const auto catalogue = arcsnd::Catalogue::FromSpecs(std::move(specs), std::move(boards));
    return CheckCatalogue(*catalogue);
}
