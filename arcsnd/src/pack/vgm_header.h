// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The header of a VGM sound-chip log (up to format version 1.71): its length,
// loop and the clock of every chip it drives.
namespace arcsnd {

// Every chip a VGM 1.71 header has a clock field for, in the order the chip
// list is shown (the main FM chip first, as rippers name them).
enum class VgmChip {
    Ym2612,
    Ym2151,
    Ym2413,
    Ym2203,
    Ym2608,
    Ym2610,
    Ym3812,
    Ym3526,
    Y8950,
    Ymf262,
    Ymf278b,
    Ymf271,
    Ymz280b,
    Sn76489,
    Ay8910,
    SegaPcm,
    Rf5c68,
    Rf5c164,
    Pwm,
    GameBoyDmg,
    NesApu,
    MultiPcm,
    Upd7759,
    Okim6258,
    Okim6295,
    K051649,
    K054539,
    Huc6280,
    C140,
    K053260,
    Pokey,
    Qsound,
    Scsp,
    WonderSwan,
    Vsu,
    Saa1099,
    Es5503,
    Es5505,
    X1010,
    C352,
    Ga20,
};

struct VgmChipClock {
    VgmChip chip = VgmChip::Sn76489;
    uint32_t clock_hz = 0;
    bool dual = false;      // clock bit 30: two of this chip
    bool variant = false;   // clock bit 31: YM2610B, FDS on the NES APU, ES5506, ...
    uint8_t chip_type = 0;  // the AY8910 family's type byte
};

struct VgmHeader {
    uint32_t version = 0;        // BCD: 0x171 is 1.71
    uint32_t file_bytes = 0;     // from the end-of-file offset
    uint32_t total_samples = 0;  // at 44,100 Hz
    uint32_t loop_offset = 0;    // absolute; 0 when the log does not loop
    uint32_t loop_samples = 0;
    uint32_t gd3_offset = 0;          // absolute; 0 when there is no tag
    uint32_t data_offset = 0;         // absolute start of the commands
    std::vector<VgmChipClock> chips;  // only chips with a non-zero clock

    bool Loops() const { return loop_offset != 0 && loop_samples != 0; }
    uint32_t ClockOf(VgmChip chip) const;
    const VgmChipClock* Find(VgmChip chip) const;
};

inline constexpr uint32_t kVgmSampleRate = 44100;

// nullopt with `error` set when the bytes are not a VGM (gzip must be
// unpacked first) or the header's offsets point outside the file.
std::optional<VgmHeader> ReadVgmHeader(std::span<const uint8_t> data, std::string* error);

// The chip's name as data sheets give it ("YM2612", "SN76489", "YM2610B" ...).
std::string VgmChipName(const VgmChipClock& chip);

// "YM2612, SN76489"; a dual chip reads "SN76489 x2".
std::string ChipListText(const VgmHeader& header);

// The chips of the log that Debian's libgme (0.6.3) does not play: it plays
// one SN76489 and one YM2612 and nothing else; any other chip is either
// refused on open or rendered as silence, so this is decided from the header.
std::vector<std::string> ChipsLibgmeCannotPlay(const VgmHeader& header);

// Who plays a VGM. This is the one place that decides it: libgme keeps the
// logs of its own chips, ArcSnd's VGM player takes those whose every chip has
// a core of ArcSnd's, and the rest play nowhere.
enum class VgmPlayer {
    Libgme,
    ArcSnd,
    None
};

struct VgmPlayability {
    VgmPlayer player = VgmPlayer::None;
    std::string reason;  // why nothing plays it, for the log and the tool's summary
};

// The chips of the log that neither libgme nor ArcSnd's own cores play.
std::vector<std::string> ChipsNothingPlays(const VgmHeader& header);

VgmPlayability DecideVgmPlayability(const VgmHeader& header);

}  // namespace arcsnd
