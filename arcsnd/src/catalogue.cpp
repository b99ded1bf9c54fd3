// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "name_tables.h"
#include "pack_catalogue.h"
#include "program_rom.h"
#include "rng.h"
#include "sample_rom.h"
#include "song_plan.h"

namespace arcsnd {

namespace {

constexpr uint64_t kCrcReady = uint64_t{1} << 32;
constexpr uint32_t kSampleRomBytes = 65536;
constexpr int32_t kMaxGames = 65536;

std::vector<BoardInfo> MakeBoards() {
    static const char* const kFamilies[] = {"Kestrel", "Meridian", "Sable",  "Corvid",
                                            "Halcyon", "Vireo",    "Osprey", "Pipit",
                                            "Merlin",  "Shrike",   "Wren",   "Tern"};
    static const char* const kCpus[] = {"Z80 @ 3.072 MHz", "Z80 @ 4 MHz",    "6809 @ 1.5 MHz",
                                        "68000 @ 8 MHz",   "Z80 @ 3.58 MHz", "6502 @ 2 MHz"};
    std::vector<BoardInfo> boards;
    int32_t family_number = 0;
    for (const char* family : kFamilies) {
        const std::string cpu = kCpus[family_number % 6];
        boards.push_back({std::string(family) + " Tone Board",
                          cpu + ", ASQ-6 tone generator (4 square, 2 noise)", SynthKind::Psg});
        boards.push_back({std::string(family) + " FM Board", cpu + ", AFM-7 (6 x 2-op FM, noise)",
                          SynthKind::Fm});
        boards.push_back({std::string(family) + " PCM Board",
                          cpu + ", APC-8 PCM (8 voices, 8-bit samples)", SynthKind::Pcm});
        ++family_number;
    }
    return boards;
}

// Built in place: one allocation at most (none for most names).
std::string ImageName(const std::string& prefix, std::string_view suffix) {
    std::string name;
    name.reserve(prefix.size() + suffix.size());
    name += prefix;
    name += suffix;
    return name;
}

std::vector<uint8_t> ProgramContent(const GameSpec& owner) {
    return BuildProgramRom(owner, owner.program_size);
}

}  // namespace

const std::vector<BoardInfo>& Boards() {
    static const std::vector<BoardInfo> boards = MakeBoards();
    return boards;
}

std::unique_ptr<Catalogue> Catalogue::Demo() { return FromSpecs(DemoGameSpecs()); }

std::unique_ptr<Catalogue> Catalogue::Synthetic(int32_t count) {
    count = std::clamp(count, 1, kMaxGames);
    std::unique_ptr<Catalogue> catalogue = FromSpecs(SyntheticGameSpecs(count));
    catalogue->synthetic_count_ = count;
    return catalogue;
}

std::unique_ptr<Catalogue> Catalogue::FromEnvironment(const std::vector<std::string>& dat_folders) {
    const int32_t count = SyntheticCountFromEnvironment();
    std::vector<GameSpec> specs;
    if (count > 0) {
        specs = SyntheticGameSpecs(count);
    } else if (count == 0) {
        specs = DemoGameSpecs();
    }
    std::vector<BoardInfo> boards = Boards();
    // A set name of an earlier folder hides the same name in a later one.
    for (const std::string& folder : dat_folders)
        AddDatGames(folder, specs, boards, PrintDatProblem);
    std::unique_ptr<Catalogue> catalogue = FromSpecs(std::move(specs), std::move(boards));
    catalogue->synthetic_count_ = std::max(count, 0);
    catalogue->key_ = SourceKey(dat_folders);
    return catalogue;
}

std::string Catalogue::SourceKey(const std::vector<std::string>& dat_folders) {
    const char* variable = std::getenv("ARCSND_DEMO_GAMES");
    std::string key = variable ? variable : "-";
    for (const std::string& folder : dat_folders) key += "|" + folder + "|" + DatFolderKey(folder);
    return key;
}

int32_t Catalogue::SyntheticCountFromEnvironment() {
    const char* text = std::getenv("ARCSND_DEMO_GAMES");
    int32_t count = 0;
    if (text && *text) {
        const char* end = text + std::strlen(text);
        auto result = std::from_chars(text, end, count);
        if (result.ec == std::errc() && result.ptr == end && count == 0) return -1;
        if (result.ec == std::errc::result_out_of_range) count = kMaxGames;
        if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range) count = 0;
    }
    return std::clamp(count, 0, kMaxGames);
}

std::unique_ptr<Catalogue> Catalogue::FromSpecs(std::vector<GameSpec> specs) {
    return FromSpecs(std::move(specs), Boards());
}

std::unique_ptr<Catalogue> Catalogue::FromSpecs(std::vector<GameSpec> specs,
                                                std::vector<BoardInfo> boards) {
    std::unique_ptr<Catalogue> catalogue(new Catalogue);
    catalogue->games_ = std::move(specs);
    catalogue->boards_ = std::move(boards);
    catalogue->Finish();
    return catalogue;
}

void Catalogue::Finish() {
    NameIndex by_name(games_.size());
    for (int32_t i = 0; i < GameCount(); ++i) by_name.Insert(games_[i].set_name, i);

    for (int32_t i = 0; i < GameCount(); ++i) {
        GameSpec& game = games_[i];
        const int32_t parent = game.parent.empty() ? NameIndex::kAbsent : by_name.Find(game.parent);
        if (parent == NameIndex::kAbsent || parent == i ||
            games_[parent].music_pack != game.music_pack) {
            game.parent_index = -1;
            game.clone = CloneKind::None;
            if (game.music_pack) game.parent.clear();
        } else {
            game.parent_index = parent;
            if (game.clone == CloneKind::None && !game.music_pack) {
                game.clone = CloneKind::SameSound;
            }
        }
    }
    // A clone plays its parent's board; a clone that shares the songs also
    // shares their numbering. Parents are finished first.
    std::vector<bool> done(games_.size(), false);
    auto finish = [&](auto&& self, int32_t i) -> void {
        if (done[i]) return;
        done[i] = true;
        GameSpec& game = games_[i];
        if (game.music_pack) return;  // its songs are counted when it loads
        if (game.parent_index >= 0) {
            self(self, game.parent_index);
            const GameSpec& parent = games_[game.parent_index];
            game.board = parent.board;
            game.has_prom = parent.has_prom;
            if (game.clone == CloneKind::SameSound) {
                game.songs = parent.songs;
                game.endings = parent.endings;
                game.quiet = parent.quiet;
                game.loop_bars = parent.loop_bars;
                game.default_song = parent.default_song;
            }
        }
        const SongNumberSpan songs = CountSongNumbers(game.songs);
        game.highest_song = songs.highest;
        game.program_size = ProgramRomSize(static_cast<size_t>(songs.count));
        game.sample_size = game.Kind() == SynthKind::Pcm ? kSampleRomBytes : 0;
    };
    for (int32_t i = 0; i < GameCount(); ++i) finish(finish, i);

    images_.clear();
    // At most four images per generated game: two program halves, samples, PROM.
    size_t image_bound = 0;
    for (const GameSpec& game : games_) image_bound += game.music_pack ? 0 : 4;
    images_.reserve(image_bound);
    for (int32_t i = 0; i < GameCount(); ++i) {
        GameSpec& game = games_[i];
        if (game.music_pack) {
            // A pack's files stay where the DAT reader put them: a DAT of
            // 65,536 packs lists about 750,000.
            for (RomImage& file : game.pack_files) file.owner = i;
            game.first_image = -1;
            game.image_count = static_cast<int32_t>(game.pack_files.size());
            continue;
        }
        game.first_image = static_cast<int32_t>(images_.size());
        const int32_t program_owner = game.ProgramOwner(i);
        const int32_t shared_owner = game.parent_index >= 0 ? game.parent_index : i;
        const GameSpec& program = games_[program_owner];
        const GameSpec& shared = games_[shared_owner];
        for (int32_t part = 0; part < 2; ++part) {
            RomImage image;
            image.name = ImageName(program.rom_prefix, part == 0 ? "-s1.u20" : "-s2.u21");
            image.size = program.program_size / 2;
            image.role = ImageRole::Program;
            image.part = part;
            image.parts = 2;
            image.owner = program_owner;
            images_.push_back(std::move(image));
        }
        if (shared.sample_size) {
            RomImage image;
            image.name = ImageName(shared.rom_prefix, "-pcm.u40");
            image.size = shared.sample_size;
            image.role = ImageRole::Samples;
            image.owner = shared_owner;
            images_.push_back(std::move(image));
        }
        if (shared.has_prom) {
            RomImage image;
            image.name = ImageName(shared.rom_prefix, "-mix.bpr");
            image.size = 256;
            image.role = ImageRole::Prom;
            image.owner = shared_owner;
            image.crc_known = false;
            images_.push_back(std::move(image));
        }
        game.image_count = static_cast<int32_t>(images_.size()) - game.first_image;
    }
    crc_cache_ = std::make_unique<std::atomic<uint64_t>[]>(images_.size());
    for (size_t i = 0; i < images_.size(); ++i) crc_cache_[i].store(0);
}

bool Catalogue::ValidImage(int32_t game, int32_t image) const {
    return ValidGame(game) && image >= 0 && image < games_[game].image_count;
}

const RomImage& Catalogue::Image(int32_t game, int32_t image) const {
    const GameSpec& spec = games_[game];
    return spec.music_pack ? spec.pack_files[image] : images_[spec.first_image + image];
}

uint32_t Catalogue::ExpectedCrc(int32_t game, int32_t image) const {
    const RomImage& rom = Image(game, image);
    if (!rom.crc_known) return 0;
    return rom.role == ImageRole::PackFile ? rom.listed_crc : ContentCrc(game, image);
}

uint32_t Catalogue::ContentCrc(int32_t game, int32_t image) const {
    if (games_[game].music_pack) return 0;  // no content of ours: the CRC of nothing
    std::atomic<uint64_t>& cached = crc_cache_[games_[game].first_image + image];
    uint64_t value = cached.load(std::memory_order_acquire);
    if (value & kCrcReady) return static_cast<uint32_t>(value);
    // Two threads may compute it at once; both get the same value.
    std::vector<uint8_t> content = ImageContent(game, image);
    uint32_t crc =
        static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), content.data(), content.size()));
    cached.store(kCrcReady | crc, std::memory_order_release);
    return crc;
}

std::vector<uint8_t> Catalogue::ImageContent(int32_t game, int32_t image) const {
    const RomImage& rom = Image(game, image);
    const GameSpec& owner = games_[rom.owner];
    switch (rom.role) {
        case ImageRole::Program: {
            std::vector<uint8_t> whole = ProgramContent(owner);
            const size_t slice = whole.size() / static_cast<size_t>(rom.parts);
            return std::vector<uint8_t>(
                whole.begin() + static_cast<ptrdiff_t>(slice * rom.part),
                whole.begin() + static_cast<ptrdiff_t>(slice * (rom.part + 1)));
        }
        case ImageRole::Samples:
            return BuildSampleRom(HashText(owner.set_name), rom.size);
        case ImageRole::Prom:
            return BuildProm(HashText(owner.set_name));
        case ImageRole::PackFile:
            return {};  // the user's file: only its zip has it
    }
    return {};
}

}  // namespace arcsnd
