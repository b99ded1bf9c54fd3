// SPDX-License-Identifier: GPL-3.0-or-later
// Arcade VGM rips through the C interface: a pack of VGMs whose chips libgme
// lacks is catalogued, loads, and plays on ArcSnd's own cores at the notes
// its logs write, ending where a log without a loop ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine_harness.h"
#include "pack_fixture.h"
#include "vgm_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kRate = 44100;
constexpr uint32_t kDualChip = 0x40000000;
constexpr uint32_t kVariant = 0x80000000;

// YM2151 channel 0 as a sine: algorithm 7, only M1 audible, MUL 1, fastest
// attack, no decay, fast release. `command` is 0x54, or 0xA4 for the second chip.
VgmBuilder& OpmSine(VgmBuilder& vgm, uint8_t command = 0x54) {
    auto write = [&](uint8_t reg, uint8_t value) { vgm.Raw({command, reg, value}); };
    write(0x20, 0xC7);
    for (uint8_t slot = 0; slot < 4; ++slot) {
        write(0x40 + 8 * slot, 0x01);
        write(0x60 + 8 * slot, slot == 0 ? 0 : 127);
        write(0x80 + 8 * slot, 0x1F);
        write(0xA0 + 8 * slot, 0);
        write(0xC0 + 8 * slot, 0);
        write(0xE0 + 8 * slot, 0x0F);
    }
    return vgm;
}

VgmBuilder& OpmNote(VgmBuilder& vgm, uint8_t key_code, bool on, uint8_t command = 0x54) {
    if (on) vgm.Raw({command, 0x28, key_code, command, 0x30, 0});
    return vgm.Raw({command, 0x08, static_cast<uint8_t>(on ? 0x78 : 0x00)});
}

// An OKIM6295 ROM: phrase 1 at 0x400, a loud nibble pattern of `bytes` bytes.
Bytes OkiRomBlock(uint32_t bytes) {
    Bytes rom(0x400, 0);
    const uint32_t start = 0x400, end = 0x400 + bytes - 1;
    const uint8_t entry[6] = {uint8_t(start >> 16), uint8_t(start >> 8), uint8_t(start),
                              uint8_t(end >> 16),   uint8_t(end >> 8),   uint8_t(end)};
    std::copy(entry, entry + 6, rom.begin() + 8);
    for (uint32_t i = 0; i < bytes; ++i) rom.push_back((i / 8) % 2 ? 0xBB : 0x33);
    const uint32_t size = static_cast<uint32_t>(rom.size());
    Bytes block = {0x67, 0x66, 0x8B};
    for (uint32_t value : {size + 8, size, 0u}) {
        for (int shift = 0; shift < 32; shift += 8) block.push_back(uint8_t(value >> shift));
    }
    block.insert(block.end(), rom.begin(), rom.end());
    return block;
}

// YM2151 A4 (key code 0x4A, 440 Hz) for half a second, then an OKIM6295
// phrase for half a second; the log ends there.
Bytes OpmAndOkiVgm() {
    VgmBuilder vgm;
    vgm.Clock(0x30, 3579545).Clock(0x98, 1000000 | kVariant).Raw(OkiRomBlock(4000));
    OpmSine(vgm);
    OpmNote(vgm, 0x4A, true).Wait(kRate / 2);
    OpmNote(vgm, 0x4A, false).Raw({0xB8, 0x00, 0x81, 0xB8, 0x00, 0x10}).Wait(kRate / 2);
    return vgm.Build();
}

// YM2610 FM channel 1 at 440 Hz (F-number 1038, block 4 at 8 MHz), looping.
Bytes OpnbLoopingVgm() {
    VgmBuilder vgm;
    vgm.Clock(0x4C, 8000000);
    auto write = [&](uint8_t reg, uint8_t value) { vgm.Raw({0x58, reg, value}); };
    write(0xB1, 0x07);  // algorithm 7
    write(0xB5, 0xC0);  // both speakers
    for (uint8_t slot : {0x01, 0x05, 0x09, 0x0D}) {
        write(0x30 + slot, 0x01);
        write(0x40 + slot, slot == 0x01 ? 0 : 127);
        write(0x50 + slot, 0x1F);
        write(0x60 + slot, 0);
        write(0x70 + slot, 0);
        write(0x80 + slot, 0x0F);
    }
    write(0xA5, (4 << 3) | (1038 >> 8));
    write(0xA1, 1038 & 0xFF);
    write(0x28, 0xF1);
    vgm.LoopHere().Wait(kRate / 2);
    return vgm.Build();
}

// YM2413 channel 0 at 440 Hz (F-number 290, block 4 at 3.579545 MHz) on a
// user instrument that is close to a sine; one second, no loop.
Bytes OpllVgm() {
    VgmBuilder vgm;
    vgm.Clock(0x10, 3579545);
    auto write = [&](uint8_t reg, uint8_t value) { vgm.Raw({0x51, reg, value}); };
    const uint8_t patch[8] = {0x21, 0x21, 0x3F, 0x00, 0xF0, 0xF0, 0x00, 0x00};
    for (uint8_t reg = 0; reg < 8; ++reg) write(reg, patch[reg]);
    write(0x30, 0x00);
    write(0x10, 290 & 0xFF);
    write(0x20, 0x10 | (4 << 1) | (290 >> 8));
    vgm.Wait(kRate);
    return vgm.Build();
}

// Two YM2151s: the first plays A4 for half a second, then the second A5.
Bytes DualOpmVgm() {
    VgmBuilder vgm;
    vgm.Clock(0x30, 3579545 | kDualChip);
    OpmSine(vgm);
    OpmSine(vgm, 0xA4);
    OpmNote(vgm, 0x4A, true).Wait(kRate / 2);
    OpmNote(vgm, 0x4A, false);
    OpmNote(vgm, 0x5A, true, 0xA4).Wait(kRate / 2);
    return vgm.Build();
}

class ArcadeVgmTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        roms_ = fs::temp_directory_path() / ("arcsnd_arcade_" + std::to_string(getpid()));
        fs::remove_all(roms_);
        fs::create_directories(roms_);
        const PackFiles arcade = {
            {"01 Opm.vgm", OpmAndOkiVgm()},
            {"02 Neo.vgz", GzipBytes(OpnbLoopingVgm())},
            {"03 Opll.vgm", OpllVgm()},
            {"04 Dual.vgm", DualOpmVgm()},
            // QSound has no core yet: left out, named on stderr.
            {"05 Q.vgm", VgmBuilder().Clock(0xB4, 4000000).Wait(kRate).Build()},
        };
        WriteZip((roms_ / "arcadevgm.zip").string(), arcade);
        ClearDats();
        WriteDat("arcade.dat", DatText({{"arcadevgm", "Arcade VGMs", "", arcade, ""}}));
        recorder_.roms_dir = roms_.string();
        Restart();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ClearDats();
        fs::remove_all(roms_);
    }

    std::vector<int16_t> Play(int32_t song, size_t frames) {
        Engine().run(ARCSND_CMD_START_SONG, song);
        recorder_.Clear();
        PumpUntil([&] { return recorder_.AudioFrames() >= frames || recorder_.Count(8) > 0; },
                  std::chrono::seconds(10));
        return recorder_.Audio();
    }

    fs::path roms_;
};

TEST_F(ArcadeVgmTest, PackOfOwnCoreChipsLoadsWithoutTheChipArcSndLacks) {
    ASSERT_GE(GameIndex("arcadevgm"), 0);
    testing::internal::CaptureStderr();
    const int32_t result = Load("arcadevgm");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Engine().info_int(ARCSND_INFO_HIGHEST_SONG, 0), 4);
    EXPECT_NE(log.find("05 Q.vgm"), std::string::npos) << log;
    EXPECT_NE(log.find("QSound"), std::string::npos) << log;
}

TEST_F(ArcadeVgmTest, EachChipPlaysItsNoteInTune) {
    ASSERT_EQ(Load("arcadevgm"), 0);
    const struct {
        int32_t song;
        size_t first, last;  // frames
        double hz;
    } notes[] = {
        {1, kRate / 10, 4 * kRate / 10, 440.0},      // YM2151
        {2, kRate / 10, 4 * kRate / 10, 440.0},      // YM2610 FM
        {3, kRate / 10, 8 * kRate / 10, 440.0},      // YM2413
        {4, kRate / 10, 4 * kRate / 10, 440.0},      // first YM2151
        {4, 6 * kRate / 10, 9 * kRate / 10, 880.0},  // second YM2151
    };
    for (const auto& note : notes) {
        const auto audio = Play(note.song, note.last);
        ASSERT_GE(audio.size(), 2 * note.last) << note.song;
        EXPECT_GT(PeaksOf(audio, note.first, note.last).left, 1000) << note.song;
        EXPECT_NEAR(CrossingsPerSecond(audio, note.first, note.last, kRate), note.hz,
                    note.hz * 0.01)
            << "song " << note.song << " from frame " << note.first;
    }
}

TEST_F(ArcadeVgmTest, SampleChipSoundsAndALogWithoutLoopEndsALoopingOneDoesNot) {
    ASSERT_EQ(Load("arcadevgm"), 0);
    const auto first = Play(1, 2 * kRate);
    ASSERT_EQ(recorder_.Count(8), 1);
    EXPECT_GE(first.size() / 2, static_cast<size_t>(kRate));
    EXPECT_LE(first.size() / 2, static_cast<size_t>(kRate + kRate / 50));
    // The OKIM6295 phrase of the second half.
    EXPECT_GT(PeaksOf(first, 6 * kRate / 10, 9 * kRate / 10).left, 500);

    const auto looping = Play(2, 3 * kRate / 2);
    EXPECT_EQ(recorder_.Count(8), 0);
    EXPECT_GT(PeaksOf(looping, kRate, 3 * kRate / 2).left, 1000);
}

}  // namespace
