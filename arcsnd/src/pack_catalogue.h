// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "catalogue.h"
#include "dat_reader.h"
#include "name_tables.h"

// The music packs of the DATs in the app folder's "dats", as catalogue games
// after the demo games, and their boards after the demo boards.
namespace arcsnd {

inline constexpr int32_t kMaxCatalogueGames = 65536;

// "dats" beside the file this code was loaded from (libarcsnd.so).
std::string DatFolderBesideLibrary();

// The folders whose DATs make the catalogue, in order: the one the variable
// ARCSND_USER_DATS names, when it is an absolute path to a folder (a player
// installed read-only points it at the user's own), then DatFolderBesideLibrary.
std::vector<std::string> DatFolders();

// Every "*.dat" of `folder`, by file name, read in that order; each usable
// pack becomes a game appended to `games` and, when its (system, format,
// hardware) is new, a board appended to `boards`. A set name already listed
// and games beyond the catalogue's limit are skipped and reported.
void AddDatGames(const std::string& folder, std::vector<GameSpec>& games,
                 std::vector<BoardInfo>& boards, const DatProblemSink& report);

// Adds parsed DATs' games one DAT after the other, keeping set names unique.
class PackGameCollector {
public:
    PackGameCollector(std::vector<GameSpec>& games, std::vector<BoardInfo>& boards,
                      DatProblemSink report);
    // `label` names the DAT in reports.
    void Add(std::vector<DatGame> dat_games, const std::string& label);

private:
    // False when the name is listed already.
    bool TakeName(std::string_view name);

    std::vector<GameSpec>& games_;
    std::vector<BoardInfo>& boards_;
    DatProblemSink report_;
    TextArena name_texts_;  // the names_ views point here
    NameIndex names_;
    bool names_taken_ = false;  // the games listed before the first Add are in names_
};

// Names, sizes and modification times of the folder's DATs.
std::string DatFolderKey(const std::string& folder);

// Writes a problem line to stderr.
void PrintDatProblem(const std::string& line);

}  // namespace arcsnd
