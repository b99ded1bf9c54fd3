// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack_catalogue.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "pack/hardware_text.h"
#include "pack/music_format.h"
#include "pack/playlist_order.h"

namespace arcsnd {
namespace {

namespace fs = std::filesystem;

// A DAT larger than this is not a music collection's; it is not read.
constexpr uintmax_t kMaxDatBytes = uintmax_t{512} << 20;

std::vector<fs::path> DatFiles(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        std::string extension = path.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".dat" && it->is_regular_file(error)) files.push_back(path);
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return NaturalLess(a.filename().string(), b.filename().string());
    });
    return files;
}

std::optional<MusicFormat> FirstMusicFormat(const DatGame& game) {
    for (const RomImage& rom : game.roms) {
        if (auto format = MusicFormatFromFileName(rom.name)) return format;
    }
    return std::nullopt;
}

int32_t BoardFor(const DatGame& game, std::vector<BoardInfo>& boards) {
    const MusicFormat format = *FirstMusicFormat(game);
    std::string system = game.system.empty() ? std::string(SystemNameOf(format)) : game.system;
    std::string hardware = game.hardware;
    if (hardware.empty()) hardware = SoundHardwareText(format, {});
    if (hardware.empty()) hardware = std::string(FormatNameOf(format));
    // Boards are found by their texts; the format is part of the hardware text.
    for (size_t i = 0; i < boards.size(); ++i) {
        if (boards[i].system == system && boards[i].hardware == hardware) {
            return static_cast<int32_t>(i);
        }
    }
    boards.push_back({std::move(system), std::move(hardware), SynthKind::Psg});
    return static_cast<int32_t>(boards.size()) - 1;
}

GameSpec SpecOf(DatGame& game, int32_t board) {
    GameSpec spec;
    spec.set_name = std::move(game.name);
    spec.title = game.description.empty() ? spec.set_name : std::move(game.description);
    spec.parent = std::move(game.cloneof);
    spec.maker = std::move(game.manufacturer);
    spec.year = std::move(game.year);
    spec.board = board;
    spec.music_pack = true;
    spec.default_song = 1;
    spec.pack_files = std::move(game.roms);
    return spec;
}

}  // namespace

std::string DatFolderBesideLibrary() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DatFolderBesideLibrary), &info) == 0 || !info.dli_fname) {
        return "dats";
    }
    return (fs::path(info.dli_fname).parent_path() / "dats").string();
}

std::vector<std::string> DatFolders() {
    std::vector<std::string> folders;
    const char* user = std::getenv("ARCSND_USER_DATS");
    std::error_code error;
    if (user && fs::path(user).is_absolute() && fs::is_directory(user, error))
        folders.push_back(user);
    folders.push_back(DatFolderBesideLibrary());
    return folders;
}

PackGameCollector::PackGameCollector(std::vector<GameSpec>& games, std::vector<BoardInfo>& boards,
                                     DatProblemSink report)
    : games_(games), boards_(boards), report_(std::move(report)) {}

void PackGameCollector::Add(std::vector<DatGame> dat_games, const std::string& label) {
    auto& games = games_;
    const DatProblemSink& report = report_;
    // The names known before the first DAT, taken only once there is one: a
    // large catalogue without DATs need not be hashed.
    if (!names_taken_) {
        names_taken_ = true;
        for (const GameSpec& game : games) TakeName(game.set_name);
    }
    games.reserve(std::min(games.size() + dat_games.size(), size_t{kMaxCatalogueGames}));
    for (size_t i = 0; i < dat_games.size(); ++i) {
        DatGame& game = dat_games[i];
        if (games.size() >= static_cast<size_t>(kMaxCatalogueGames)) {
            if (report) {
                report(label + ":" + std::to_string(game.line) + ": " +
                       std::to_string(dat_games.size() - i) + " games from here on skipped: " +
                       "more than " + std::to_string(kMaxCatalogueGames) + " games in all");
            }
            return;
        }
        if (!TakeName(game.name)) {
            if (report) {
                report(label + ":" + std::to_string(game.line) + ": game \"" + game.name +
                       "\" skipped: the set name is listed already");
            }
            continue;
        }
        const int32_t board = BoardFor(game, boards_);
        games.push_back(SpecOf(game, board));
    }
}

bool PackGameCollector::TakeName(std::string_view name) {
    if (names_.Find(name) != NameIndex::kAbsent) return false;
    names_.Insert(name_texts_.Keep(name), 0);
    return true;
}

void AddDatGames(const std::string& folder, std::vector<GameSpec>& games,
                 std::vector<BoardInfo>& boards, const DatProblemSink& report) {
    PackGameCollector collector(games, boards, report);
    for (const fs::path& path : DatFiles(folder)) {
        const std::string label = "dats/" + path.filename().string();
        std::error_code error;
        const uintmax_t bytes = fs::file_size(path, error);
        if (error || bytes > kMaxDatBytes) {
            if (report) report(label + ":0: skipped: cannot be read or larger than 512 MiB");
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        // Not cleared first: the read fills every byte or the DAT is skipped.
        const auto text = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(bytes));
        if (!file.read(text.get(), static_cast<std::streamsize>(bytes))) {
            if (report) report(label + ":0: skipped: cannot be read");
            continue;
        }
        collector.Add(
            ParseDat(std::string_view(text.get(), static_cast<size_t>(bytes)), label, report),
            label);
    }
}

std::string DatFolderKey(const std::string& folder) {
    std::ostringstream key;
    for (const fs::path& path : DatFiles(folder)) {
        std::error_code error;
        const auto size = fs::file_size(path, error);
        const auto time = fs::last_write_time(path, error).time_since_epoch().count();
        key << path.filename().string() << ':' << size << ':' << time << ';';
    }
    return key.str();
}

void PrintDatProblem(const std::string& line) {
    std::fprintf(stderr, "arcsnd: %s\n", line.c_str());
}

}  // namespace arcsnd
