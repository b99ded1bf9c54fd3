// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/segapcm.h"

#include <gtest/gtest.h>

#include "psg_pcm_test_support.h"

namespace arcsnd::chips {
namespace {

using testing::LeftChannel;
using testing::RenderFrames;

// Memory type passed to WriteMemory for every ROM load here.
constexpr int kRomType = 0x80;

// Channel `channel` set to play ROM page `start_page` (256-byte pages) up to
// the end of `end_page`, looping to `loop_page`, at `step` / 256 bytes a tick.
struct ChannelSetup {
    int channel = 0;
    int start_page = 0;
    int end_page = 0;
    int loop_page = 0;
    // One short of a whole byte a tick, so each tick loses 1/256 byte; the end-page test allows
    // for this.
    int step = 0x100 - 1;
    int left_volume = 127;
    int right_volume = 127;
    int flags = 0;  // started: bit 0 clear
};

// Each channel has an 8-byte block at 8 * channel and another at 0x80 plus that. Both
// start-address low bytes are zeroed, so playback begins on a page boundary. Flags are written
// last, so the channel starts with every other register already set.
void Start(SegaPcm& chip, const ChannelSetup& setup) {
    const int low = 8 * setup.channel;
    const int high = 0x80 + low;
    chip.Write(0, low + 2, setup.left_volume);
    chip.Write(0, low + 3, setup.right_volume);
    chip.Write(0, low + 4, 0);
    chip.Write(0, low + 5, setup.loop_page);
    chip.Write(0, low + 6, setup.end_page);
    chip.Write(0, low + 7, setup.step);
    chip.Write(0, high + 4, 0);
    chip.Write(0, high + 5, setup.start_page);
    chip.Write(0, high + 6, setup.flags);
}

// Example: address 0x0345 is on page 3 and holds 0x83. The 0x3F mask repeats the page values every
// 64 pages.
std::vector<uint8_t> PagedRom(size_t size) {
    // Each byte holds its page number offset from the 0x80 midpoint.
    std::vector<uint8_t> rom(size);
    for (size_t address = 0; address < size; ++address) {
        rom[address] = static_cast<uint8_t>(0x80 + ((address >> 8) & 0x3F));
    }
    return rom;
}

TEST(SegaPcmTest, StepIsAFractionOfAByteATick) {
    std::vector<uint8_t> rom(0x200, 0x80);
    for (int index = 0; index < 8; ++index) {
        rom[0x100 + index] = static_cast<uint8_t>(0x80 + 10 * index);
    }
    SegaPcm chip({});
    chip.WriteMemory(kRomType, 0x200, 0, rom.data(), rom.size());
    // Step 0x80 is half a byte a tick. The bytes rise by 10, so at volume 100 each step adds 10 *
    // 100 / 2 = 500, and each byte lasts two ticks.
    Start(chip, {.start_page = 1, .end_page = 1, .step = 0x80, .left_volume = 100});
    const auto samples = LeftChannel(RenderFrames(chip, 8));
    // (sample - 0x80) x volume / 2, each byte for two ticks at half speed.
    EXPECT_EQ(samples, (std::vector<int32_t>{0, 0, 500, 500, 1000, 1000, 1500, 1500}));
    // SegaPcm({}) uses its default configuration, and 4000000 / 128 gives 31250 Hz.
    EXPECT_DOUBLE_EQ(chip.SampleRate(), 4000000.0 / 128.0);
}

TEST(SegaPcmTest, EndPageStopsOrLoopsByTheFlag) {
    const auto rom = PagedRom(0x1000);
    for (bool loops : {false, true}) {
        SegaPcm chip({});
        chip.WriteMemory(kRomType, static_cast<uint32_t>(rom.size()), 0, rom.data(), rom.size());
        Start(chip, {.start_page = 2,
                     .end_page = 3,
                     .loop_page = 1,
                     .step = 0xFF,
                     .flags = loops ? 0 : 0x02});
        const auto samples = LeftChannel(RenderFrames(chip, 0x300));
        // Pages 2 and 3 take 2 x 256 ticks (plus the lost 1/256 a tick).
        EXPECT_EQ(samples[10], 2 * 127 / 2);
        // Tick 0x1F0 (496) falls on page 3, because page 2 takes slightly more than 256 ticks.
        EXPECT_EQ(samples[0x1F0], 3 * 127 / 2);
        // Tick 0x2F0 is past the end of page 3. A looping channel has restarted at page 1 (63),
        // while flag 0x02 leaves it stopped at 0.
        EXPECT_EQ(samples[0x2F0], loops ? 1 * 127 / 2 : 0) << "loops " << loops;
    }
}

TEST(SegaPcmTest, BankBitsOfTheFlagsPickThe64KiBBank) {
    const auto rom = PagedRom(0x30000);
    std::vector<uint8_t> shifted(rom.begin() + 0x20000, rom.end());
    // The bank-2 range is filled with one level, 40, so a read from that bank is easy to tell from
    // page 1 of bank 0, whose level is 1.
    std::fill(shifted.begin(), shifted.end(), 0x80 + 40);
    SegaPcm chip({});
    chip.WriteMemory(kRomType, 0x30000, 0, rom.data(), 0x20000);
    chip.WriteMemory(kRomType, 0x30000, 0x20000, shifted.data(), shifted.size());
    // Flags 0x20 select bank 2 and also keep bit 0 clear, so the channel starts.
    Start(chip, {.start_page = 1, .end_page = 4, .flags = 0x20});  // bank 2
    EXPECT_EQ(LeftChannel(RenderFrames(chip, 4))[2], 40 * 127 / 2);
}

TEST(SegaPcmTest, VolumesPanAndMutingSilences) {
    const auto rom = PagedRom(0x1000);
    SegaPcm chip({});
    chip.WriteMemory(kRomType, static_cast<uint32_t>(rom.size()), 0, rom.data(), rom.size());
    Start(chip, {.channel = 3, .start_page = 8, .end_page = 9, .left_volume = 0});
    Start(chip, {.channel = 9, .start_page = 4, .end_page = 5, .right_volume = 0});
    chip.SetVoiceMuted(9, true);
    const auto frames = RenderFrames(chip, 4);
    // Channel 3 has no left volume and channel 9 is muted, so the left side is silent. The right
    // side carries channel 3 alone: page 8 gives 8 * 127 / 2 = 508.
    EXPECT_EQ(frames[2].left, 0);
    EXPECT_EQ(frames[2].right, 8 * 127 / 2);
    EXPECT_EQ(chip.VoiceCount(), 16);
    EXPECT_EQ(chip.VoiceName(15), "PCM 16");
}

}  // namespace
}  // namespace arcsnd::chips
