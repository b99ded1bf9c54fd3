// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/game_catalogue.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

#include "model/engine_api.h"
#include "model/tab_fields.h"

namespace {

// Known mistakes in the engine's data, mended in this order.
void ApplyCorrections(GameRecord& game) {
    if (game.Desc == "Sonic Championship") {
        game.Desc = "Sonic the Fighters";
        game.SortDesc = "Sonic the Fighters";
    }
    if (game.Zip == "matrim") game.Year = "2002";
    if (game.Zip == "ridgerac") game.Year = "1993";
    if (game.Zip == "qndream") game.Desc = "Quiz Nanairo Dreams: Nijiiro-chou no Kiseki";
}

// Removes bytes 0 to 32 from both ends; bytes above 127 are text, never blanks.
std::string_view TrimControls(std::string_view text) {
    auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

struct TitleTexts {
    std::string desc;
    std::string sort_desc;
};

// The title table's texts by set name; a later line for a set replaces an
// earlier one. Tables are far smaller than the catalogue, so the catalogue is
// walked once against them instead of being indexed.
using TitlesByZip = std::unordered_map<std::string, TitleTexts>;

void ReadTitleLine(std::string_view line, TitlesByZip& titles) {
    if (line.substr(0, 2) == "//") return;
    const std::string_view trimmed = TrimControls(line);
    if (trimmed.empty()) return;
    std::vector<std::string> fields = SplitTabFields(trimmed);
    if (fields.size() < 2) return;
    TitleTexts& texts = titles[std::move(fields[0])];
    texts.sort_desc = fields.size() >= 3 ? std::move(fields[2]) : fields[1];
    texts.desc = std::move(fields[1]);
}

// The first game of each set named in `titles` takes its texts.
void ApplyTitles(TitlesByZip& titles, GameCatalogue& catalogue) {
    for (GameRecord& game : catalogue.games) {
        if (titles.empty()) return;
        const auto found = titles.find(game.Zip);
        if (found == titles.end()) continue;
        game.Desc = std::move(found->second.desc);
        game.SortDesc = std::move(found->second.sort_desc);
        titles.erase(found);
    }
}

// The growing line buffer of getline.
struct LineBuffer {
    char* data = nullptr;
    size_t capacity = 0;
    LineBuffer() = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    ~LineBuffer() { std::free(data); }
};

bool IsRegularFile(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool IsPlainName(std::string_view name) {
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Adds to `stems` the part between `prefix` and ".lst" of every regular file
// in `directory` whose name starts with `prefix` and ends in ".lst". Returns 0,
// or the error number when the directory cannot be read to its end.
int ListStems(const std::string& directory, std::string_view prefix,
              std::unordered_set<std::string>& stems) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return errno;
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    constexpr std::string_view kSuffix = ".lst";
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) return errno;
        const std::string_view name(entry->d_name);
        if (name.size() < prefix.size() + kSuffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(kSuffix)) {
            continue;
        }
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            regular =
                ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (regular) {
            stems.emplace(name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size()));
        }
    }
}

}  // namespace

GameCatalogue BuildCatalogue(EngineApi& engine) {
    GameCatalogue catalogue;
    int32_t count = engine.InfoInt(ARCSND_INFO_GAME_COUNT, 0);
    if (count < 0) count = 0;
    if (count > kMaxGames) count = kMaxGames;
    catalogue.games.reserve(static_cast<size_t>(count));
    // Many games share a board: its texts are asked for once.
    std::unordered_map<int32_t, std::pair<std::string, std::string>> board_texts;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t board = engine.InfoInt(ARCSND_INFO_BOARD, i);
        auto [texts, added] = board_texts.try_emplace(board);
        if (added) {
            texts->second = {engine.InfoStr(ARCSND_TEXT_SYSTEM, board),
                             engine.InfoStr(ARCSND_TEXT_HARDWARE, board)};
        }
        // Filled in place rather than built aside and moved in (eight texts a record).
        GameRecord& game = catalogue.games.emplace_back();
        game.Zip = engine.InfoStr(ARCSND_TEXT_SET_NAME, i);
        game.Parent = engine.InfoStr(ARCSND_TEXT_PARENT, i);
        game.Desc = engine.InfoStr(ARCSND_TEXT_TITLE, i);
        game.Year = engine.InfoStr(ARCSND_TEXT_YEAR, i);
        game.Maker = engine.InfoStr(ARCSND_TEXT_MAKER, i);
        game.System = texts->second.first;
        game.Hardware = texts->second.second;
        game.SortDesc = game.Desc;
        ApplyCorrections(game);
        game.Index = i;
        game.Status = RomStatus::Missing;
        game.HasList = false;
    }
    return catalogue;
}

std::string ApplyTitleTable(GameCatalogue& catalogue, const std::string& app_dir,
                            const std::string& list_folder) {
    const std::string path = app_dir + list_folder + "titles.txt";
    if (!IsRegularFile(path.c_str())) return {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::strerror(errno);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);

    TitlesByZip titles;
    LineBuffer buffer;
    for (;;) {
        errno = 0;
        const ssize_t length = ::getline(&buffer.data, &buffer.capacity, file);
        if (length < 0) break;
        std::string_view line(buffer.data, static_cast<size_t>(length));
        if (line.ends_with('\n')) line.remove_suffix(1);
        ReadTitleLine(line, titles);
    }
    // What was read before an error still applies.
    const int read_error = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
    ApplyTitles(titles, catalogue);
    if (read_error != 0) return std::strerror(read_error);
    return {};
}

void RefreshListFlag(GameRecord& game, const std::string& app_dir, const std::string& list_folder) {
    game.HasList =
        IsPlainName(game.Zip) && IsRegularFile((app_dir + list_folder + game.Zip + ".lst").c_str());
}

void RefreshListFlags(GameCatalogue& catalogue, const std::string& app_dir,
                      const std::string& list_folder) {
    // The flag tests app_dir + list_folder + Zip + ".lst", so whatever follows
    // the folder's last '/' is a prefix of the file names.
    const std::string folder = app_dir + list_folder;
    const size_t slash = folder.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
    const std::string_view prefix =
        std::string_view(folder).substr(slash == std::string::npos ? 0 : slash + 1);

    std::unordered_set<std::string> stems;
    if (const int error = ListStems(directory, prefix, stems); error != 0) {
        if (error == ENOENT || error == ENOTDIR) {
            for (GameRecord& game : catalogue.games) game.HasList = false;
        } else {
            for (GameRecord& game : catalogue.games) RefreshListFlag(game, app_dir, list_folder);
        }
        return;
    }
    for (GameRecord& game : catalogue.games) game.HasList = stems.contains(game.Zip);
}

void RefreshListFlags(GameCatalogue& catalogue, const std::vector<std::string>& folders,
                      const std::string& list_folder) {
    std::vector<bool> found(catalogue.games.size(), false);
    for (const std::string& folder : folders) {
        RefreshListFlags(catalogue, folder, list_folder);
        for (size_t i = 0; i < found.size(); ++i) found[i] = found[i] || catalogue.games[i].HasList;
    }
    for (size_t i = 0; i < found.size(); ++i) catalogue.games[i].HasList = found[i];
}

void RefreshListFlag(GameRecord& game, const std::vector<std::string>& folders,
                     const std::string& list_folder) {
    bool found = false;
    for (const std::string& folder : folders) {
        RefreshListFlag(game, folder, list_folder);
        found = found || game.HasList;
    }
    game.HasList = found;
}

int32_t FindSet(const GameCatalogue& catalogue, std::string_view set_name) {
    for (int32_t i = 0; i < catalogue.GameCount(); ++i)
        if (catalogue.games[static_cast<size_t>(i)].Zip == set_name) return i;
    return -1;
}
