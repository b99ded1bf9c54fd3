// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The games the engine knows: the demo catalogue, or a synthetic one of any
// size for scale tests. Built once, read-only afterwards (only the lazily
// computed CRC-32 values of the images change, through atomics).
namespace arcsnd {

enum class SynthKind : int32_t {
    Psg = 0,  // square and noise voices
    Fm = 1,   // two-operator FM voices and a noise voice
    Pcm = 2,  // voices that play samples from a sample ROM
};

struct BoardInfo {
    std::string system;
    std::string hardware;
    SynthKind kind = SynthKind::Psg;
};

// Every board; a board's synthesiser kind is its number modulo 3.
const std::vector<BoardInfo>& Boards();

// How a clone's sound ROMs relate to its parent's.
enum class CloneKind {
    None,        // not a clone
    SameSound,   // every image is the parent's
    OwnProgram,  // own program ROM (own songs), the other images are the parent's
};

enum class ImageRole {
    Program,   // song table, instruments and sequences, split over `parts` images
    Samples,   // sample ROM of the PCM board
    Prom,      // small table the engine reads but whose dump is unverified (expected CRC 0)
    PackFile,  // a file of a music pack, as its DAT lists it
};

struct RomImage {
    std::string name;
    uint32_t size = 0;
    ImageRole role = ImageRole::Program;
    int32_t part = 0;  // which slice of the program ROM
    int32_t parts = 1;
    int32_t owner = 0;        // game whose data this image holds
    bool crc_known = true;    // false: the catalogue reports CRC 0, the image is matched by name
    uint32_t listed_crc = 0;  // a pack file's CRC-32 from its DAT
};

struct GameSpec {
    std::string set_name;
    std::string title;
    std::string parent;  // empty when the set has none
    std::string maker;
    std::string year;
    int32_t board = 0;
    int32_t parent_index = -1;
    CloneKind clone = CloneKind::None;
    std::string songs;      // song numbers that exist, as ranges: "1-7,9,12-20"
    std::string endings;    // songs that end, with their length in bars: "1:2,5:4"
    std::string quiet;      // songs mixed quietly: "4,9"
    std::string loop_bars;  // looping songs of a given length in bars: "5:1"
    int32_t default_song = 0;
    int32_t highest_song = 0;
    bool has_prom = false;
    std::string rom_prefix;   // start of the image file names
    int32_t first_image = 0;  // into the catalogue's list of generated images; -1 for a pack
    int32_t image_count = 0;
    uint32_t program_size = 0;
    uint32_t sample_size = 0;
    // A music pack from a DAT: its files are `pack_files` (its images, once
    // in a catalogue), its songs are known once it is loaded.
    bool music_pack = false;
    std::vector<RomImage> pack_files;

    SynthKind Kind() const { return static_cast<SynthKind>(board % 3); }
    // The game whose program ROM (songs) this game plays.
    int32_t ProgramOwner(int32_t self) const {
        return clone == CloneKind::SameSound ? parent_index : self;
    }
};

class Catalogue {
public:
    // The demo games that `arcsnd-demo` writes zips for.
    static std::unique_ptr<Catalogue> Demo();
    // `count` generated games (1..65536) with a realistic spread of makers,
    // years, systems and clones.
    static std::unique_ptr<Catalogue> Synthetic(int32_t count);
    // The catalogue the environment asks for: ARCSND_DEMO_GAMES=N gives N
    // synthetic games, =0 none, otherwise the demo games; then the music
    // packs of the DATs in `dat_folders`, in order.
    static std::unique_ptr<Catalogue> FromEnvironment(const std::vector<std::string>& dat_folders);
    // The number of synthetic games ARCSND_DEMO_GAMES asks for, 0 for none,
    // -1 when it hides the demo games.
    static int32_t SyntheticCountFromEnvironment();
    // What FromEnvironment would read: the variable and the DATs' names,
    // sizes and times. A catalogue with the same key need not be rebuilt.
    static std::string SourceKey(const std::vector<std::string>& dat_folders);
    const std::string& Key() const { return key_; }
    // 0 for the demo games, else the number of synthetic ones.
    int32_t SyntheticCount() const { return synthetic_count_; }
    // The games of `specs` with parents resolved and images laid out.
    static std::unique_ptr<Catalogue> FromSpecs(std::vector<GameSpec> specs);
    // With boards of its own (the demo boards, then the packs' boards).
    static std::unique_ptr<Catalogue> FromSpecs(std::vector<GameSpec> specs,
                                                std::vector<BoardInfo> boards);
    const std::vector<BoardInfo>& BoardList() const { return boards_; }

    int32_t GameCount() const { return static_cast<int32_t>(games_.size()); }
    bool ValidGame(int32_t game) const { return game >= 0 && game < GameCount(); }
    const GameSpec& Game(int32_t game) const { return games_[game]; }
    bool ValidImage(int32_t game, int32_t image) const;
    const RomImage& Image(int32_t game, int32_t image) const;

    // The CRC-32 the catalogue expects: 0 for an image matched by name.
    uint32_t ExpectedCrc(int32_t game, int32_t image) const;
    // The CRC-32 of the image's generated content (computed once, on demand).
    uint32_t ContentCrc(int32_t game, int32_t image) const;
    // The generated bytes of an image.
    std::vector<uint8_t> ImageContent(int32_t game, int32_t image) const;

private:
    Catalogue() = default;
    void Finish();  // resolves parents, lays out the images

    std::vector<GameSpec> games_;
    std::vector<BoardInfo> boards_;
    std::string key_;
    int32_t synthetic_count_ = 0;
    std::vector<RomImage> images_;
    std::unique_ptr<std::atomic<uint64_t>[]> crc_cache_;  // bit 32 set once computed
};

// The hand-written demo games, in catalogue order.
std::vector<GameSpec> DemoGameSpecs();
// `count` synthetic games, in catalogue order.
std::vector<GameSpec> SyntheticGameSpecs(int32_t count);

}  // namespace arcsnd
