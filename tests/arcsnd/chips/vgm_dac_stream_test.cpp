// SPDX-License-Identifier: GPL-3.0-or-later
// The DAC stream commands: which bank bytes reach which register, when.
#include <gtest/gtest.h>

#include "vgm/vgm_player.h"
#include "vgm_test_support.h"

namespace arcsnd::vgm {
namespace {

using testing::ChipEvent;
using testing::FakeChipLog;
using testing::FakeChips;
using testing::RenderLeft;
using testing::VgmBuilder;

// Splits a value into four bytes, lowest first, the order every multi-byte operand in these
// commands uses; 11025 becomes 0x11, 0x2B, 0, 0.
std::vector<uint8_t> Le32(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

// Command 0x92 for stream 0 carries the stream's rate in Hz as a 32-bit operand. At a 44100 Hz
// output, 11025 Hz gives one bank byte every 4 frames, 22050 every 2 and 4410 every 10, which is
// where the frame columns of the cases come from.
std::vector<uint8_t> Frequency(uint32_t hz) {
    std::vector<uint8_t> command = {0x92, 0x00};
    for (uint8_t byte : Le32(hz)) command.push_back(byte);
    return command;
}

// Command 0x93 for stream 0 takes a bank position, a mode byte and a length. In the cases, mode
// 0x01 counts bytes, 0x02 counts milliseconds, 0x03 runs to the bank's end, 0x10 plays backwards
// and 0x80 loops.
std::vector<uint8_t> Start(uint32_t position, uint8_t mode, uint32_t length) {
    std::vector<uint8_t> command = {0x93, 0x00};
    for (uint8_t byte : Le32(position)) command.push_back(byte);
    command.push_back(mode);
    for (uint8_t byte : Le32(length)) command.push_back(byte);
    return command;
}

// One DAC write cut down to its instance, byte and output frame; the defaulted equality lets a
// whole case compare in one check.
struct Written {
    int instance;
    int value;
    int64_t frame;
    bool operator==(const Written&) const = default;
};

TEST(VgmDacStreamTest, FeedsBankBytesAtTheStreamRate) {
    struct Case {
        const char* name;
        std::vector<uint8_t> setup;  // after stream 0 is set up on the YM2612
        std::vector<uint8_t> start;
        std::vector<Written> written;
        int32_t frames = 12;
    };
    // Command 0x91 for stream 0 sets bank type 0x00, step size 1 and step base 0. The "step size
    // and base" case uses step 2 and base 1, so positions 1, 3 and 5 play, giving 11, 13 and 15.
    const std::vector<uint8_t> step1 = {0x91, 0x00, 0x00, 0x01, 0x00};
    auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The two data blocks join into one eleven-byte bank: 10 to 17 at positions 0 to 7, then 20 to
    // 22 at 8 to 10. So position 9 holds 21 and block 1 starts at 8. In "stopped" the stop follows
    // the 8-sample wait, so the byte due at frame 8 never goes out.
    const Case cases[] = {
        {"count",
         cat(step1, Frequency(11025)),
         Start(2, 0x01, 3),
         {{0, 12, 0}, {0, 13, 4}, {0, 14, 8}}},
        {"milliseconds",
         cat(step1, Frequency(4410)),
         Start(0, 0x02, 1),
         {{0, 10, 0}, {0, 11, 10}, {0, 12, 20}, {0, 13, 30}},
         50},
        {"to the bank's end",
         cat(step1, Frequency(11025)),
         Start(9, 0x03, 0),
         {{0, 21, 0}, {0, 22, 4}}},
        {"reverse",
         cat(step1, Frequency(11025)),
         Start(0, 0x11, 3),
         {{0, 12, 0}, {0, 11, 4}, {0, 10, 8}}},
        {"looped",
         cat(step1, Frequency(22050)),
         Start(0, 0x81, 2),
         {{0, 10, 0}, {0, 11, 2}, {0, 10, 4}, {0, 11, 6}, {0, 10, 8}, {0, 11, 10}}},
        {"block by number",
         cat(step1, Frequency(11025)),
         {0x95, 0x00, 0x01, 0x00, 0x00},
         {{0, 20, 0}, {0, 21, 4}, {0, 22, 8}}},
        {"block reversed",
         cat(step1, Frequency(11025)),
         {0x95, 0x00, 0x01, 0x00, 0x10},
         {{0, 22, 0}, {0, 21, 4}, {0, 20, 8}}},
        {"step size and base",
         cat({0x91, 0x00, 0x00, 0x02, 0x01}, Frequency(11025)),
         Start(0, 0x01, 3),
         {{0, 11, 0}, {0, 13, 4}, {0, 15, 8}}},
        {"stopped",
         cat(step1, Frequency(11025)),
         cat(cat(Start(0, 0x01, 8), {0x61, 0x08, 0x00}), {0x94, 0x00}),
         {{0, 10, 0}, {0, 11, 4}}},
        {"second chip",
         cat(cat({0x90, 0x00, 0x82, 0x00, 0x2A}, step1), Frequency(11025)),
         Start(0, 0x01, 2),
         {{1, 10, 0}, {1, 11, 4}}},
        {"no frequency", step1, Start(0, 0x01, 3), {}},
    };
    for (const Case& c : cases) {
        FakeChipLog log;
        // The dual-chip bit on the YM2612 clock gives "second chip" an instance 1 to reroute to.
        // Command 0x90 binds stream 0 to this chip, port 0, register 0x2A.
        const auto file = VgmBuilder()
                              .Clock(ChipKind::kYm2612, 0x40000000 | 7670453)
                              .DataBlock(0x00, {10, 11, 12, 13, 14, 15, 16, 17})
                              .DataBlock(0x00, {20, 21, 22})
                              .Commands({0x90, 0x00, 0x02, 0x00, 0x2A})
                              .Commands(c.setup)
                              .Commands(c.start)
                              .Wait(12)
                              .Parse();
        ASSERT_TRUE(file);
        VgmPlayer player(file, 44100, FakeChips(log));
        // One block for all frames, so each write is logged on its exact frame.
        RenderLeft(player, c.frames, c.frames);
        std::vector<Written> written;
        for (const ChipEvent& write : log.writes) {
            EXPECT_EQ(write.port, 0);
            EXPECT_EQ(write.reg, 0x2A);
            written.push_back({write.instance, write.value, write.frame});
        }
        EXPECT_EQ(written, c.written) << c.name;
    }
}

TEST(VgmDacStreamTest, StreamsInterleaveWithCommandsAcrossRenderBlocks) {
    // A 4 kHz-ish stream played through many small blocks: every write lands
    // at its own moment, even when a block ends between two writes.
    FakeChipLog log;
    // A bank of 100 bytes at 4410 Hz, played once to its end, gives one write every 10 frames.
    // That is 100 writes within the first 1000 of 2000 frames.
    const auto file = VgmBuilder()
                          .Clock(ChipKind::kYm2612, 7670453)
                          .DataBlock(0x00, std::vector<uint8_t>(100, 7))
                          .Commands({0x90, 0x00, 0x02, 0x00, 0x2A})
                          .Commands({0x91, 0x00, 0x00, 0x01, 0x00})
                          .Commands(Frequency(4410))
                          .Commands(Start(0, 0x03, 0))
                          .Wait(2000)
                          .Parse();
    ASSERT_TRUE(file);
    VgmPlayer player(file, 44100, FakeChips(log));
    // Blocks of 37 frames never line up with the 10-frame spacing, so many writes fall just past a
    // block boundary.
    RenderLeft(player, 2000, 37);
    ASSERT_EQ(log.writes.size(), 100u);
    for (size_t i = 0; i < log.writes.size(); ++i) {
        // A write may wait for the lookahead sample the resampler rendered.
        EXPECT_NEAR(log.writes[i].frame, static_cast<int64_t>(10 * i), 1) << i;
    }
}

}  // namespace
}  // namespace arcsnd::vgm
