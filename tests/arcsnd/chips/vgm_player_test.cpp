// SPDX-License-Identifier: GPL-3.0-or-later
// The VGM command player against fake chips that log what reaches them: wait
// lengths, routing to first and second chips, skipped commands, the loop,
// data blocks, the YM2612 DAC and the mix.
#include <gtest/gtest.h>

#include <random>

#include "vgm/vgm_player.h"
#include "vgm_test_support.h"

namespace arcsnd::vgm {
namespace {

using testing::ChipEvent;
using testing::FakeChipLog;
using testing::FakeChips;
using testing::RenderLeft;
using testing::VgmBuilder;

// Bit 30 asks for a second chip of the kind, here at 1 MHz.
constexpr uint32_t kDualChipClock = 0x40000000 | 1000000;

// Every chip the format names, twice.
VgmBuilder AllChipsTwice() {
    VgmBuilder builder;
    // Walks every ChipKind value from 0 to kChipKindCount - 1 and gives each a dual-chip clock, so
    // any command finds a fake on both instances.
    for (int kind = 0; kind < kChipKindCount; ++kind) {
        builder.Clock(static_cast<ChipKind>(kind), kDualChipClock);
    }
    return builder;
}

// Plays `file` for `frames` frames in one block, so that every write lands on
// its exact frame.
void PlayAll(const std::shared_ptr<const VgmFile>& file, FakeChipLog& log, int32_t frames,
             std::vector<ChipKind> kinds = {}) {
    // ASSERT can only end a void function, which is why this helper returns nothing.
    ASSERT_TRUE(file);
    // The chip rate equals the output rate and the output factor is 1. An empty `kinds` makes a
    // fake for every kind in the file; a non-empty one makes fakes only for the kinds listed.
    VgmPlayer player(file, 44100, FakeChips(log, 44100.0, 1, std::move(kinds)));
    RenderLeft(player, frames, frames);
}

// Each expected event is kind, instance, port, register, value and frame. Second YM instances use
// the opcode plus 0x50 (0x51 becomes 0xA1), and the SN76489 uses 0x30 and 0x3F. The AY8910 and
// OKIM6295 use bit 7 of the register, and the SegaPCM bit 15 of its 16-bit address. Opcodes 0x53,
// 0xA3, 0x59 and 0x4F go to port 1.
TEST(VgmPlayerTest, RoutesRegisterWritesToTheirChipAndInstance) {
    struct Case {
        std::vector<uint8_t> command;
        ChipEvent write;
    };
    using K = ChipKind;
    const Case cases[] = {
        {{0x50, 0x9F}, {K::kSn76489, 0, 0, 0, 0x9F, 0}},
        {{0x30, 0x9F}, {K::kSn76489, 1, 0, 0, 0x9F, 0}},
        {{0x4F, 0xF0}, {K::kSn76489, 0, 1, 0, 0xF0, 0}},
        {{0x3F, 0xF0}, {K::kSn76489, 1, 1, 0, 0xF0, 0}},
        {{0x51, 0x10, 0x20}, {K::kYm2413, 0, 0, 0x10, 0x20, 0}},
        {{0xA1, 0x10, 0x20}, {K::kYm2413, 1, 0, 0x10, 0x20, 0}},
        {{0x52, 0x28, 0xF0}, {K::kYm2612, 0, 0, 0x28, 0xF0, 0}},
        {{0x53, 0x30, 0x71}, {K::kYm2612, 0, 1, 0x30, 0x71, 0}},
        {{0xA2, 0x28, 0xF0}, {K::kYm2612, 1, 0, 0x28, 0xF0, 0}},
        {{0xA3, 0x30, 0x71}, {K::kYm2612, 1, 1, 0x30, 0x71, 0}},
        {{0x54, 0x08, 0x78}, {K::kYm2151, 0, 0, 0x08, 0x78, 0}},
        {{0xA4, 0x08, 0x78}, {K::kYm2151, 1, 0, 0x08, 0x78, 0}},
        {{0x55, 0x28, 0xF1}, {K::kYm2203, 0, 0, 0x28, 0xF1, 0}},
        {{0xA5, 0x28, 0xF1}, {K::kYm2203, 1, 0, 0x28, 0xF1, 0}},
        {{0x58, 0x10, 0x01}, {K::kYm2610, 0, 0, 0x10, 0x01, 0}},
        {{0x59, 0x00, 0x81}, {K::kYm2610, 0, 1, 0x00, 0x81, 0}},
        {{0xA9, 0x00, 0x81}, {K::kYm2610, 1, 1, 0x00, 0x81, 0}},
        {{0x5A, 0xB0, 0x31}, {K::kYm3812, 0, 0, 0xB0, 0x31, 0}},
        {{0xAA, 0xB0, 0x31}, {K::kYm3812, 1, 0, 0xB0, 0x31, 0}},
        {{0x5B, 0xB0, 0x31}, {K::kYm3526, 0, 0, 0xB0, 0x31, 0}},
        {{0xAB, 0xB0, 0x31}, {K::kYm3526, 1, 0, 0xB0, 0x31, 0}},
        {{0xA0, 0x07, 0x38}, {K::kAy8910, 0, 0, 0x07, 0x38, 0}},
        {{0xA0, 0x87, 0x38}, {K::kAy8910, 1, 0, 0x07, 0x38, 0}},
        {{0xB8, 0x00, 0x81}, {K::kOkim6295, 0, 0, 0x00, 0x81, 0}},
        {{0xB8, 0x80, 0x81}, {K::kOkim6295, 1, 0, 0x00, 0x81, 0}},
        {{0xC0, 0x86, 0x00, 0x05}, {K::kSegaPcm, 0, 0, 0x0086, 0x05, 0}},
        {{0xC0, 0x86, 0x80, 0x05}, {K::kSegaPcm, 1, 0, 0x0086, 0x05, 0}},
    };
    for (const Case& c : cases) {
        FakeChipLog log;
        PlayAll(AllChipsTwice().Commands(c.command).Parse(), log, 16);
        // Exactly one event, so no other chip or instance received the write too.
        EXPECT_EQ(log.writes, std::vector<ChipEvent>{c.write}) << std::hex << int(c.command[0]);
    }
}

// 0x61 waits its 16-bit operand, 0x62 waits 735 samples and 0x63 waits 882. 0x70 to 0x7F wait 1 to
// 16, and 0x80 to 0x8F wait 0 to 15.
TEST(VgmPlayerTest, WaitCommandsAdvanceByTheirLength) {
    struct Case {
        std::vector<uint8_t> wait;
        int64_t samples;
    };
    const Case cases[] = {
        {{0x61, 0x34, 0x12}, 0x1234},
        {{0x61, 0x00, 0x00}, 0},
        {{0x62}, 735},
        {{0x63}, 882},
        {{0x70}, 1},
        {{0x7F}, 16},
        {{0x80}, 0},
        {{0x8F}, 15},
    };
    for (const Case& c : cases) {
        FakeChipLog log;
        const auto file = AllChipsTwice()
                              .Commands({0x54, 0x01, 0x01})
                              .Commands(c.wait)
                              .Commands({0x54, 0x02, 0x02})
                              .Parse();
        // Only a YM2151 fake exists, so the 0x80 to 0x8F cases show only their wait. 6000 frames
        // cover the longest wait, 0x1234 = 4660.
        PlayAll(file, log, 6000, {ChipKind::kYm2151});
        ASSERT_EQ(log.writes.size(), 2u);
        // The first write is at frame 0, so the second write's frame is the wait itself.
        EXPECT_EQ(log.writes[1].frame, c.samples) << std::hex << int(c.wait[0]);
    }
}

TEST(VgmPlayerTest, StepsOverCommandsItDoesNotPlayByTheirLength) {
    // The operands are end commands: stepping too short ends the song before
    // the marker write, stepping too far skips the marker.
    struct Case {
        uint32_t version;
        std::vector<uint8_t> command;
    };
    const uint8_t e = 0x66;
    // The SN76489 clock has no dual bit, so 0x30 and 0x3F address an absent chip. 0x40 takes two
    // operands from version 1.61 on and one before, hence 0x171 against 0x160. The 0x67 cases give
    // a 0x66 mark, a type, a 32-bit size and that many bytes: 2 for type 0x1F, 10 for type 0x8F.
    const Case cases[] = {
        {0x171, {0x30, e}},  // second SN76489, absent
        {0x171, {0x3F, e}},
        {0x171, {0x40, e, e}},  // two operands since 1.61
        {0x160, {0x40, e}},     // one before
        {0x171, {0x64, e, e, e}},
        {0x171, {0x4F, e}},
        {0x171, {0x56, e, e}},        // YM2608
        {0x171, {0xA5, e, e}},        // second YM2203, absent
        {0x171, {0xB5, e, e}},        // MultiPCM
        {0x171, {0xC4, e, e, e}},     // QSound
        {0x171, {0xD0, e, e, e}},     // YMF278B
        {0x171, {0xE1, e, e, e, e}},  // C352
        {0x171, {0xFF, e, e, e, e}},
        {0x171, {0x68, e, 0, e, e, e, e, e, e, e, e, e}},  // PCM RAM write
        {0x171, {0x94, e}},                                // stop a stream never set up
        {0x171, {0x90, 0x00, 0x1F, e, e}},                 // a stream to a chip ArcSnd lacks
        {0x171, {0x92, 0x00, e, e, e, e}},
        {0x171, {0x93, 0x00, e, e, e, e, 0x01, e, e, e, e}},
        {0x171, {0x95, 0x00, e, e, e}},
        {0x171, {0x00}},                                            // undefined: one byte
        {0x171, {0x67, 0x66, 0x1F, 0x02, 0x00, 0x00, 0x00, e, e}},  // unused bank
        {0x171, {0x67, 0x66, 0x8F, 0x0A, 0x00, 0x00, 0x00, 0, 1, 0, 0, 0, 0, 0, 0, e, e}},
    };
    for (const Case& c : cases) {
        FakeChipLog log;
        const auto file = VgmBuilder()
                              .Version(c.version)
                              .Clock(ChipKind::kYm2151, 3579545)
                              .Clock(ChipKind::kSn76489, 3579545)
                              .Commands(c.command)
                              .Commands({0x54, 0x07, 0x42})
                              .Parse();
        // Nothing waits, so 64 frames play every command.
        PlayAll(file, log, 64, {ChipKind::kYm2151});
        EXPECT_EQ(log.writes, (std::vector<ChipEvent>{{ChipKind::kYm2151, 0, 0, 0x07, 0x42, 0}}))
            << std::hex << int(c.command[0]);
    }
}

// The intro writes 1 at frame 0 and waits 100. Each pass of the loop writes 2 and waits 100.
TEST(VgmPlayerTest, LoopingSongPlaysOnFromItsLoopOffset) {
    FakeChipLog log;
    const auto file = VgmBuilder()
                          .Clock(ChipKind::kYm2151, 3579545)
                          .Commands({0x54, 0x01, 0x01})
                          .Wait(100)
                          .LoopHere()
                          .Commands({0x54, 0x02, 0x02})
                          .Wait(100)
                          .Parse();
    ASSERT_TRUE(file);
    VgmPlayer player(file, 44100, FakeChips(log));
    RenderLeft(player, 1000, 1000);
    EXPECT_FALSE(player.Ended());
    // Passes start at 100, 200 and so on up to 900. The eight starting up to 800 have ended by
    // frame 900, while the pass starting at 900 ends at frame 1000, one past the last rendered
    // frame.
    EXPECT_EQ(player.LoopCount(), 8);  // the ninth pass has not reached its end
    ASSERT_EQ(log.writes.size(), 10u);
    EXPECT_EQ(log.writes[0].value, 1);
    for (size_t i = 1; i < log.writes.size(); ++i) {
        EXPECT_EQ(log.writes[i].value, 2);
        // Write i lands at frame 100 * i; write 1, at frame 100, opens the first pass.
        EXPECT_EQ(log.writes[i].frame, static_cast<int64_t>(100 * i));
    }

    // Restart plays the intro again.
    log.writes.clear();
    player.Restart();
    // 150 frames reach the intro write at 0 and the first loop write at 100. No pass ends, so the
    // count is back at 0.
    RenderLeft(player, 150, 150);
    ASSERT_EQ(log.writes.size(), 2u);
    EXPECT_EQ(log.writes[0].value, 1);
    EXPECT_EQ(player.LoopCount(), 0);
}

TEST(VgmPlayerTest, SongWithoutLoopEndsAndLetsTheChipsRingOn) {
    FakeChipLog log;
    const auto file = VgmBuilder()
                          .Clock(ChipKind::kYm2151, 3579545)
                          .Commands({0x54, 0x00, 0x40})
                          .Wait(100)
                          .Parse();
    ASSERT_TRUE(file);
    // With output factor 512, the 0x40 written gives 64 * 512 = 32768, which is full scale, 1.0.
    VgmPlayer player(file, 44100, FakeChips(log, 44100.0, 512));
    std::vector<float> left = RenderLeft(player, 50);
    EXPECT_FALSE(player.Ended());
    // 250 frames in all: the song ended at sample 100, where its position stays, while output goes
    // on.
    left = RenderLeft(player, 200);
    EXPECT_TRUE(player.Ended());
    EXPECT_EQ(player.PositionSamples(), 100);
    EXPECT_FLOAT_EQ(left.back(), 1.0f);  // the chip still sounds
}

// The loop body has no wait, so looping would never move time forward. The player ends the song
// instead and leaves a message.
TEST(VgmPlayerTest, LoopWithoutAWaitEndsTheSong) {
    FakeChipLog log;
    const auto file = VgmBuilder()
                          .Clock(ChipKind::kYm2151, 3579545)
                          .Wait(10)
                          .LoopHere()
                          .Commands({0x54, 0x01, 0x01})
                          .Parse();
    ASSERT_TRUE(file);
    VgmPlayer player(file, 44100, FakeChips(log));
    RenderLeft(player, 100);
    EXPECT_TRUE(player.Ended());
    EXPECT_FALSE(player.Messages().empty());
}

TEST(VgmPlayerTest, CutOrGarbledCommandStreamsEndWithoutHarm) {
    FakeChipLog log;
    // The 0x61 wait has only one of its two operand bytes, and no end command follows. The write
    // before it still reaches the chip.
    const auto cut = VgmBuilder()
                         .Clock(ChipKind::kYm2151, 3579545)
                         .Commands({0x54, 0x01, 0x01, 0x61, 0x10})
                         .NoEndCommand()
                         .Parse();
    ASSERT_TRUE(cut);
    VgmPlayer player(cut, 44100, FakeChips(log));
    RenderLeft(player, 100);
    EXPECT_TRUE(player.Ended());
    EXPECT_EQ(log.writes.size(), 1u);
    EXPECT_FALSE(player.Messages().empty());

    // Random command bytes, including data blocks and streams with random
    // sizes: the player reads only inside the file.
    std::mt19937 random(24);
    // The fixed seed repeats the same noise on every run. The rounds hold no expectations: the
    // test passes when each finishes 48000 frames at 48 kHz in blocks of 1000.
    for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> noise(2000);
        for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
        FakeChipLog noise_log;
        const auto file = AllChipsTwice().Commands(noise).NoEndCommand().Parse();
        ASSERT_TRUE(file);
        VgmPlayer noisy(file, 48000, FakeChips(noise_log));
        RenderLeft(noisy, 48000, 1000);
    }
}

TEST(VgmPlayerTest, DataBlocksFeedTheYm2612DacOnce) {
    FakeChipLog log;
    // The bank 1 to 5 grows to 1 to 6 with the block after the loop mark. 0xE0 seeks to offset 1,
    // and 0x8n writes the byte at the pointer, moves the pointer on and waits n. 0x70 waits 1.
    const auto file = VgmBuilder()
                          .Clock(ChipKind::kYm2612, 7670453)
                          .DataBlock(0x00, {1, 2, 3, 4, 5})
                          .Commands({0xE0, 0x01, 0x00, 0x00, 0x00, 0x82, 0x81, 0x80, 0x70})
                          .LoopHere()
                          .DataBlock(0x00, {6})  // loaded once, not again on each pass
                          .Commands({0xE0, 0x05, 0x00, 0x00, 0x00, 0x81, 0x81, 0x71})
                          .Parse();
    PlayAll(file, log, 10);
    // First pass: 2 at frame 0, 3 at 2 and 4 at 3, then a wait to frame 4. Each loop pass seeks to
    // 5 and writes 6 at frame 4. The next 0x81 finds no byte past the bank's end, and 0x71 waits
    // 2, so a pass takes 4 frames and the next one writes 6 at 8. Had {6} been loaded again,
    // offset 6 would hold a byte and extra writes would show at frames 5 and 9.
    const std::vector<ChipEvent> expected = {
        {ChipKind::kYm2612, 0, 0, 0x2A, 2, 0}, {ChipKind::kYm2612, 0, 0, 0x2A, 3, 2},
        {ChipKind::kYm2612, 0, 0, 0x2A, 4, 3}, {ChipKind::kYm2612, 0, 0, 0x2A, 6, 4},
        {ChipKind::kYm2612, 0, 0, 0x2A, 6, 8},
    };
    EXPECT_EQ(log.writes, expected);
}

TEST(VgmPlayerTest, MemoryBlocksReachTheirChip) {
    struct Case {
        uint8_t type;
        bool second_chip;
        std::vector<uint8_t> body;
        FakeChipLog::Memory memory;
    };
    using K = ChipKind;
    // Types 0x80 to 0x8B begin with a 32-bit total size and a 32-bit start before the data; for
    // example, {0, 0, 4, 0} is 0x40000. Type 0xC0 begins with a 16-bit start and has no total,
    // which is logged as 0.
    const Case cases[] = {
        {0x8B,
         false,
         {0, 0, 4, 0, 0x10, 0, 0, 0, 7, 8},
         {K::kOkim6295, 0, 0x8B, 0x40000, 0x10, {7, 8}}},
        {0x8B, true, {0, 0, 4, 0, 0, 0, 0, 0, 9}, {K::kOkim6295, 1, 0x8B, 0x40000, 0, {9}}},
        {0x80, false, {0, 0, 2, 0, 0, 1, 0, 0, 5}, {K::kSegaPcm, 0, 0x80, 0x20000, 0x100, {5}}},
        {0x82, false, {0, 0, 1, 0, 0, 0, 0, 0, 1}, {K::kYm2610, 0, 0x82, 0x10000, 0, {1}}},
        {0x83, false, {0, 0, 1, 0, 0, 0, 0, 0, 2}, {K::kYm2610, 0, 0x83, 0x10000, 0, {2}}},
        {0xC0, false, {0x00, 0x10, 3, 4}, {K::kRf5c68, 0, 0xC0, 0, 0x1000, {3, 4}}},
    };
    for (const Case& c : cases) {
        FakeChipLog log;
        PlayAll(AllChipsTwice().DataBlock(c.type, c.body, c.second_chip).Parse(), log, 4);
        ASSERT_EQ(log.memory.size(), 1u) << std::hex << int(c.type);
        const FakeChipLog::Memory& got = log.memory[0];
        EXPECT_EQ(got.kind, c.memory.kind);
        EXPECT_EQ(got.instance, c.memory.instance);
        EXPECT_EQ(got.type, c.memory.type);
        EXPECT_EQ(got.total_size, c.memory.total_size);
        EXPECT_EQ(got.start, c.memory.start);
        EXPECT_EQ(got.data, c.memory.data);
    }
}

TEST(VgmPlayerTest, CompressedBlocksUnpackIntoTheirBank) {
    // Four 4-bit values 1, 2, 3, 4 packed most significant bit first.
    const std::vector<uint8_t> packed = {0x12, 0x34};
    // Header bytes: compression type, an unpacked size of 4 as 32 bits, 8 bits out, 4 bits in,
    // sub-type, then a 16-bit base.
    auto header = [](uint8_t compression, uint8_t sub_type, uint16_t base) {
        return std::vector<uint8_t>{compression,
                                    4,
                                    0,
                                    0,
                                    0,
                                    8,
                                    4,
                                    sub_type,
                                    static_cast<uint8_t>(base),
                                    static_cast<uint8_t>(base >> 8)};
    };
    auto with = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Table blocks: compression, sub-type, bits out, bits in, count, values.
    const std::vector<uint8_t> packing_table = {0, 2, 8, 4, 5, 0, 0, 10, 20, 30, 40};
    // Both tables list 5 values, starting with 0. In the delta table, 0xFF and 0xF0 act as -1 and
    // -16 in 8 bits.
    const std::vector<uint8_t> delta_table = {1, 0, 8, 4, 5, 0, 0, 1, 0xFF, 0x10, 0xF0};
    struct Case {
        const char* name;
        std::vector<uint8_t> table;
        std::vector<uint8_t> block;
        std::vector<int> values;
    };
    // Copy adds the base: 1 + 0x10 = 0x11. Shift moves each value up by 8 - 4 bits, so 1 becomes
    // 0x10. Table looks each value up, so 1 becomes 10. Delta starts at the base 0x80 and adds
    // table entries: +1 gives 0x81, -1 gives 0x80 and +0x10 gives 0x90, then +0xF0 wraps back to
    // 0x80.
    const Case cases[] = {
        {"copy plus base", {}, with(header(0, 0, 0x10), packed), {0x11, 0x12, 0x13, 0x14}},
        {"shift left", {}, with(header(0, 1, 0), packed), {0x10, 0x20, 0x30, 0x40}},
        {"table", packing_table, with(header(0, 2, 0), packed), {10, 20, 30, 40}},
        {"delta", delta_table, with(header(1, 0, 0x80), packed), {0x81, 0x80, 0x90, 0x80}},
        {"unknown compression", {}, with(header(7, 0, 0), packed), {}},
        {"table missing", {}, with(header(1, 0, 0x80), packed), {}},
        {"table of another compression", packing_table, with(header(1, 0, 0x80), packed), {}},
    };
    for (const Case& c : cases) {
        VgmBuilder builder;
        builder.Clock(ChipKind::kYm2612, 7670453);
        if (!c.table.empty()) builder.DataBlock(0x7F, c.table);
        // Type 0x40 is a compressed YM2612 bank. Each 0x81 writes the next byte and waits 1, so
        // four writes show the four unpacked values.
        builder.DataBlock(0x40, c.block).Commands({0x81, 0x81, 0x81, 0x81});
        FakeChipLog log;
        ASSERT_TRUE(builder.Parse());
        VgmPlayer player(builder.Parse(), 44100, FakeChips(log));
        RenderLeft(player, 8, 8);
        std::vector<int> values;
        for (const ChipEvent& write : log.writes) values.push_back(write.value);
        EXPECT_EQ(values, c.values) << c.name;
        // A message appears exactly when nothing could be unpacked.
        EXPECT_EQ(player.Messages().empty(), !c.values.empty()) << c.name;
    }
}

TEST(VgmPlayerTest, MixesChipsWithTheHeaderVolume) {
    // Each fake outputs its last value times 512: 64 gives +-32768, full scale.
    struct Case {
        uint8_t volume_modifier;
        std::vector<uint8_t> commands;
        float level;
    };
    // Two OPMs at 0x10 each give 0.25 + 0.25. Modifier 0x20 doubles the 0.25 of 0x10 to 0.5, and
    // 0xE0 halves the 1.0 of 0x40.
    const Case cases[] = {
        {0x00, {0x54, 0x00, 0x40}, 1.0f},
        {0x00, {0x54, 0x00, 0x10, 0xA4, 0x00, 0x10}, 0.5f},  // both OPMs
        {0x20, {0x54, 0x00, 0x10}, 0.5f},
        {0xE0, {0x54, 0x00, 0x40}, 0.5f},
    };
    for (const Case& c : cases) {
        FakeChipLog log;
        const auto file = VgmBuilder()
                              .Clock(ChipKind::kYm2151, kDualChipClock)
                              .Header8(0x7C, c.volume_modifier)
                              .Commands(c.commands)
                              .Wait(1000)
                              .Parse();
        ASSERT_TRUE(file);
        VgmPlayer player(file, 44100, FakeChips(log, 44100.0, 512));
        std::vector<float> left(100, 0.0f);
        std::vector<float> right(100, 0.0f);
        player.Render(left.data(), right.data(), 100);
        // Frame 50 is well after the writes at frame 0, and the right channel carries the same
        // level negated.
        EXPECT_FLOAT_EQ(left[50], c.level);
        EXPECT_FLOAT_EQ(right[50], -c.level);
    }
}

TEST(VgmPlayerTest, KeepsTheTimelineAtOtherOutputRates) {
    // A write one second in shows one second into the output, whatever the
    // output rate and the chip's own rate.
    struct Case {
        int32_t output_rate;
        double chip_rate;
    };
    // The write comes after 44100 samples, one second of VGM time, so it should show near frame
    // `output_rate`.
    const Case cases[] = {{48000, 44100.0}, {22050, 55930.0}, {44100, 8000.0}, {48000, 223722.0}};
    for (const Case& c : cases) {
        FakeChipLog log;
        const auto file = VgmBuilder()
                              .Clock(ChipKind::kYm2151, 3579545)
                              .Wait(44100)
                              .Commands({0x54, 0x00, 0x40})
                              .Wait(44100)
                              .Parse();
        ASSERT_TRUE(file);
        VgmPlayer player(file, c.output_rate, FakeChips(log, c.chip_rate, 512));
        // 1.5 s of output in 512-frame blocks. The first sample above 0.5 marks the write, which
        // must fall within 4 frames of one second.
        const std::vector<float> left = RenderLeft(player, c.output_rate * 3 / 2, 512);
        const auto rise = std::find_if(left.begin(), left.end(), [](float v) { return v > 0.5f; });
        EXPECT_NEAR(rise - left.begin(), c.output_rate, 4) << c.output_rate << " " << c.chip_rate;
        // Whatever the resampling between the two rates, the level must settle at full scale.
        EXPECT_NEAR(left.back(), 1.0f, 1e-4f) << c.chip_rate;
    }
}

// Fakes exist only for the YM2151 and OKIM6295, not the QSound. Three instances with two voices
// each give 6: YM2151 at 0 and 1, YM2151 #2 at 2 and 3, OKIM6295 at 4 and 5. Index 6 is past the
// end, so its name is empty and its mute reaches no chip. Voice 3 reaches its chip as voice 1 of
// instance 1.
TEST(VgmPlayerTest, ListsAndMutesTheVoicesOfEveryChip) {
    FakeChipLog log;
    const auto file = VgmBuilder()
                          .Clock(ChipKind::kYm2151, kDualChipClock)
                          .Clock(ChipKind::kOkim6295, 1000000)
                          .Clock(ChipKind::kQsound, 4000000)
                          .Parse();
    ASSERT_TRUE(file);
    VgmPlayer player(file, 44100,
                     FakeChips(log, 44100.0, 1, {ChipKind::kYm2151, ChipKind::kOkim6295}));
    ASSERT_EQ(player.VoiceCount(), 6);
    EXPECT_EQ(player.VoiceName(0), "YM2151 Tone 1");
    EXPECT_EQ(player.VoiceName(3), "YM2151 #2 Tone 2");
    EXPECT_EQ(player.VoiceName(5), "OKIM6295 Tone 2");
    EXPECT_EQ(player.VoiceName(6), "");
    player.SetVoiceMuted(3, true);
    player.SetVoiceMuted(6, true);
    EXPECT_EQ(log.mutes, (std::vector<FakeChipLog::Mute>{{1, 1, true}}));
}

}  // namespace
}  // namespace arcsnd::vgm
