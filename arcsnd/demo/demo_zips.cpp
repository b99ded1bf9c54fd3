// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_zips.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "program_rom.h"

namespace arcsnd {

namespace {

namespace fs = std::filesystem;

// What goes wrong with a set's zip on purpose.
enum class Flaw {
    None,
    NoZip,         // the set has no zip at all
    RenamedImage,  // an image under another name: fine by CRC
    WrongCrc,      // an image with the right name and other contents
    MissingImage,  // an image left out
    Truncated,     // the zip cut in half: not a zip archive any more
    DamagedData,   // the directory is intact, an entry's data is not
    InFolder,      // the images sit in a folder, beside an unrelated file
    FullCloneZip,  // a clone's zip that holds the parent's images too
};

const std::map<std::string, Flaw>& Flaws() {
    static const std::map<std::string, Flaw> flaws = {
        {"rollerb", Flaw::RenamedImage},  {"hexmaze", Flaw::WrongCrc},
        {"tidewalk", Flaw::NoZip},        {"tidewalkj", Flaw::FullCloneZip},
        {"brkbrick", Flaw::Truncated},    {"cndlbrn", Flaw::DamagedData},
        {"lostchip", Flaw::MissingImage}, {"cavern", Flaw::InFolder},
        {"neonrunj", Flaw::FullCloneZip},
    };
    return flaws;
}

Flaw FlawOf(const std::string& set_name) {
    auto it = Flaws().find(set_name);
    return it == Flaws().end() ? Flaw::None : it->second;
}

struct ZipItem {
    std::string name;
    std::vector<uint8_t> data;
};

constexpr time_t kEntryTime = 788918400;  // 1995-01-01, so that the zips are reproducible

std::string WriteZip(const fs::path& path, const std::vector<ZipItem>& items, bool stored) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return "cannot create " + path.string();
    for (const ZipItem& item : items) {
        zip_source_t* source = zip_source_buffer(archive, item.data.data(), item.data.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, item.name.c_str(), source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            zip_discard(archive);
            return "cannot add " + item.name + " to " + path.string();
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kEntryTime, 0);
    }
    // libzip writes a temporary file and renames it over the old zip.
    if (zip_close(archive) != 0) {
        std::string message = zip_strerror(archive);
        zip_discard(archive);
        return "cannot write " + path.string() + ": " + message;
    }
    return "";
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Whole or not at all: a temporary file beside the target, then a rename.
std::string ReplaceFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) return "cannot write " + temporary.string();
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return error ? "cannot replace " + path.string() : "";
}

// Images of game `g` that its own zip holds: all of them for a set without a
// parent, only those that are not the parent's for a clone.
std::vector<int32_t> OwnImages(const Catalogue& catalogue, int32_t g, bool with_parents) {
    std::vector<int32_t> images;
    for (int32_t j = 0; j < catalogue.Game(g).image_count; ++j) {
        if (with_parents || catalogue.Image(g, j).owner == g) images.push_back(j);
    }
    return images;
}

std::string WriteSetZip(const fs::path& path, const Catalogue& catalogue, int32_t g, Flaw flaw) {
    const bool with_parents = catalogue.Game(g).parent_index < 0 || flaw == Flaw::FullCloneZip;
    std::vector<ZipItem> items;
    for (int32_t j : OwnImages(catalogue, g, with_parents)) {
        items.push_back({catalogue.Image(g, j).name, catalogue.ImageContent(g, j)});
    }
    if (items.empty()) return "";
    switch (flaw) {
        case Flaw::RenamedImage:
            items[0].name = catalogue.Game(g).set_name + "_sound_1.bin";
            break;
        case Flaw::WrongCrc:
            for (size_t i = 0; i < items[1].data.size(); i += 97) items[1].data[i] ^= 0x5A;
            break;
        case Flaw::MissingImage:
            items.erase(items.begin() + 1);
            break;
        case Flaw::InFolder:
            for (ZipItem& item : items) item.name = "sound/" + item.name;
            items.push_back({"readme.txt", {'d', 'u', 'm', 'p', 'e', 'd', '\n'}});
            break;
        default:
            break;
    }
    const bool stored = flaw == Flaw::DamagedData;
    if (std::string error = WriteZip(path, items, stored); !error.empty()) return error;

    if (flaw == Flaw::Truncated) {
        std::vector<uint8_t> bytes = ReadFile(path);
        bytes.resize(bytes.size() / 2);
        return ReplaceFile(path, bytes);
    }
    if (flaw == Flaw::DamagedData) {
        // Flip bytes inside the stored data of the first image; its directory
        // entry keeps the good CRC, so only reading the data shows the damage.
        std::vector<uint8_t> bytes = ReadFile(path);
        const std::vector<uint8_t>& image = items[0].data;
        auto at = std::search(bytes.begin(), bytes.end(), image.begin(), image.begin() + 64);
        if (at == bytes.end()) return "cannot damage " + path.string();
        for (size_t i = 64; i < 4096 && at + static_cast<ptrdiff_t>(i) < bytes.end(); i += 64) {
            at[static_cast<ptrdiff_t>(i)] ^= 0xFF;
        }
        return ReplaceFile(path, bytes);
    }
    return "";
}

}  // namespace

std::string WriteDemoZips(const fs::path& roms_dir, const Catalogue& catalogue) {
    std::error_code error;
    fs::create_directories(roms_dir, error);
    if (error) return "cannot create " + roms_dir.string();
    for (int32_t g = 0; g < catalogue.GameCount(); ++g) {
        const GameSpec& game = catalogue.Game(g);
        const Flaw flaw = FlawOf(game.set_name);
        const fs::path path = roms_dir / (game.set_name + ".zip");
        // A clone that shares every image with its parent has no zip of its own.
        const bool no_zip = flaw == Flaw::NoZip ||
                            (game.clone == CloneKind::SameSound && flaw != Flaw::FullCloneZip);
        if (no_zip) {
            fs::remove(path, error);
            continue;
        }
        if (std::string message = WriteSetZip(path, catalogue, g, flaw); !message.empty()) {
            return message;
        }
    }
    return "";
}

std::vector<DemoGame> DescribeDemoGames(const Catalogue& catalogue) {
    std::vector<DemoGame> games;
    std::map<int32_t, std::vector<SongSummary>> songs_by_owner;
    for (int32_t g = 0; g < catalogue.GameCount(); ++g) {
        const GameSpec& spec = catalogue.Game(g);
        const int32_t owner = spec.ProgramOwner(g);
        auto songs = songs_by_owner.find(owner);
        if (songs == songs_by_owner.end()) {
            std::vector<SongSummary> summary;
            const GameSpec& owner_spec = catalogue.Game(owner);
            BuildProgramRom(owner_spec, owner_spec.program_size, &summary);
            songs = songs_by_owner.emplace(owner, std::move(summary)).first;
        }
        DemoGame game;
        game.set_name = spec.set_name;
        game.title = spec.title;
        game.parent = spec.parent_index >= 0 ? spec.parent : "";
        game.board = static_cast<int32_t>(spec.Kind());
        game.default_song = spec.default_song;
        game.highest_song = spec.highest_song;
        for (const SongSummary& song : songs->second) {
            game.songs.push_back(song.number);
            game.song_lengths_ms.push_back(song.length_ms);
        }
        games.push_back(std::move(game));
    }
    return games;
}

}  // namespace arcsnd
