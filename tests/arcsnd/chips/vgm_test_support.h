// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chips/sound_chip.h"
#include "vgm/vgm_chips.h"
#include "vgm/vgm_player.h"

// Writes VGM files for the tests (a 0x100-byte 1.71 header, the commands, the
// end command and GD3 tags), and a fake chip that logs what reaches it.
namespace arcsnd::vgm::testing {

class VgmBuilder {
public:
    VgmBuilder();
    VgmBuilder& Version(uint32_t bcd_version);
    VgmBuilder& Header32(uint32_t offset, uint32_t value);
    VgmBuilder& Header8(uint32_t offset, uint8_t value);
    VgmBuilder& Clock(ChipKind kind, uint32_t raw_clock);
    VgmBuilder& Commands(const std::vector<uint8_t>& bytes);
    VgmBuilder& Wait(uint16_t samples);
    // The loop starts at the next command.
    VgmBuilder& LoopHere();
    VgmBuilder& DataBlock(uint8_t type, const std::vector<uint8_t>& data, bool second_chip = false);
    VgmBuilder& Tags(const std::vector<std::u16string>& fields);
    // Leaves out the end command, for files cut short.
    VgmBuilder& NoEndCommand();
    // Bytes between the header and the commands, pointed at by 0xBC.
    VgmBuilder& ExtraHeader(const std::vector<uint8_t>& bytes);

    std::vector<uint8_t> Build() const;
    std::shared_ptr<const VgmFile> Parse() const;

private:
    std::vector<uint8_t> header_;
    std::vector<uint8_t> commands_;
    std::vector<uint8_t> tags_;
    std::vector<uint8_t> extra_header_;
    int64_t loop_at_ = -1;
    bool end_command_ = true;
};

// What a fake chip saw: writes, memory and the frame it had rendered by then.
struct ChipEvent {
    ChipKind kind;
    int instance;
    int port;
    int reg;
    int value;
    int64_t frame;
    bool operator==(const ChipEvent&) const = default;
};

struct FakeChipLog {
    std::vector<ChipEvent> writes;
    struct Memory {
        ChipKind kind;
        int instance;
        int type;
        uint32_t total_size;
        uint32_t start;
        std::vector<uint8_t> data;
    };
    std::vector<Memory> memory;
    struct Mute {
        int instance;
        int voice;
        bool muted;
        bool operator==(const Mute&) const = default;
    };
    std::vector<Mute> mutes;
};

// Makes fakes for every chip kind in `kinds` (all when empty): each renders
// the last value written to it times `level` on the left and minus that on
// the right, at `rate_hz`.
ChipMaker FakeChips(FakeChipLog& log, double rate_hz = 44100.0, int32_t level = 1,
                    std::vector<ChipKind> kinds = {});

// Renders `frames` frames in blocks of `block`, returns the left channel.
std::vector<float> RenderLeft(VgmPlayer& player, int32_t frames, int32_t block = 441);

}  // namespace arcsnd::vgm::testing
