// SPDX-License-Identifier: GPL-3.0-or-later
// VGM files played through ArcSnd's own cores: every chip the factory makes
// sounds once its VGM commands reach it, at the pitch its data sheet gives.
#include <gtest/gtest.h>

#include <cmath>

#include "vgm/chip_factory.h"
#include "vgm/vgm_playability.h"
#include "vgm/vgm_player.h"
#include "vgm_test_support.h"

namespace arcsnd::vgm {
namespace {

using testing::VgmBuilder;

// Both the player's output rate and the number of frames Listen renders, one second.
constexpr int32_t kRate = 44100;

// Register writes of one chip command: `opcode` then each pair.
std::vector<uint8_t> Writes(uint8_t opcode, const std::vector<std::pair<int, int>>& pairs) {
    // Each pair becomes three bytes: opcode, register and value. Both operands are cut to 8 bits.
    std::vector<uint8_t> bytes;
    for (const auto& [reg, value] : pairs) {
        bytes.push_back(opcode);
        bytes.push_back(static_cast<uint8_t>(reg));
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

// A ROM data block body: total size, start 0, then `rom`.
std::vector<uint8_t> RomBlock(const std::vector<uint8_t>& rom) {
    const auto size = static_cast<uint32_t>(rom.size());
    // Eight header bytes: the total size as four bytes lowest first, then a start of 0 left as
    // zeros.
    std::vector<uint8_t> body(8 + rom.size(), 0);
    for (int i = 0; i < 4; ++i) body[i] = static_cast<uint8_t>(size >> (8 * i));
    for (size_t i = 0; i < rom.size(); ++i) body[8 + i] = rom[i];
    return body;
}

// A fixed byte pattern that is not constant, used as sample data, so every run builds the same
// ROM.
std::vector<uint8_t> VariedBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 73 + (i >> 3) * 29);
    return bytes;
}

struct Heard {
    double rms;
    double frequency_hz;  // from rising zero crossings
};

// Renders one second and skips the first fifth (8,820 frames). It measures around the mean, so a
// DC offset adds nothing, and counts rising crossings of the mean over the last 0.8 s. A 440 Hz
// tone gives about 352 crossings, and 352 / 0.8 = 440.
Heard Listen(const std::shared_ptr<const VgmFile>& file) {
    VgmPlayer player(file, kRate);
    const std::vector<float> left = testing::RenderLeft(player, kRate);
    const size_t from = kRate / 5;
    double power = 0.0;
    double mean = 0.0;
    for (size_t i = from; i < left.size(); ++i) mean += left[i];
    mean /= static_cast<double>(left.size() - from);
    int crossings = 0;
    for (size_t i = from; i < left.size(); ++i) {
        power += (left[i] - mean) * (left[i] - mean);
        // `i > from` keeps `i - 1` inside the measured part.
        if (i > from && left[i - 1] - mean < 0 && left[i] - mean >= 0) ++crossings;
    }
    const double seconds = static_cast<double>(left.size() - from) / kRate;
    return {std::sqrt(power / static_cast<double>(left.size() - from)), crossings / seconds};
}

// Each chip gets only its clock, any ROM, its commands and a long wait. The song must be playable
// and sound between 0.01 and 1.0 RMS, and where a pitch is given, match it.
TEST(VgmOwnCoresTest, EveryCoreSoundsAtItsDataSheetPitch) {
    struct Case {
        const char* name;
        ChipKind kind;
        uint32_t clock;
        std::vector<uint8_t> commands;
        double frequency_hz;  // 0: only checked to sound
        uint8_t rom_type = 0;
        std::vector<uint8_t> rom = {};
    };
    // OKIM6295 ROM: phrase 1 from 0x400 to 0xFFF.
    std::vector<uint8_t> adpcm_rom = VariedBytes(0x1000);
    // Zeroed so the phrase table holds only phrase 1.
    std::fill(adpcm_rom.begin(), adpcm_rom.begin() + 0x400, 0);
    // Phrase 1's entry starts at byte 8. Its start and end addresses are three bytes each, highest
    // first: 0x000400 and 0x000FFF.
    adpcm_rom[8] = 0x00, adpcm_rom[9] = 0x04, adpcm_rom[10] = 0x00;
    adpcm_rom[11] = 0x00, adpcm_rom[12] = 0x0F, adpcm_rom[13] = 0xFF;

    // The formulas give 440.1 Hz for the YM2612 and YM2203, 440.4 for the SN76489 and AY-3-8910,
    // and 440.0 for the YM3812 and YM3526. The YM2610, with period 254 at 8 MHz, comes out near
    // 492 Hz.
    const Case cases[] = {
        // A4: key code 0x4A with a 3.58 MHz clock; one operator sounding.
        {"YM2151", ChipKind::kYm2151, 3579545,
         Writes(0x54, {{0x20, 0xC7},
                       {0x40, 0x01},
                       {0x60, 0x00},
                       {0x68, 0x7F},
                       {0x70, 0x7F},
                       {0x78, 0x7F},
                       {0x80, 0x1F},
                       {0xE0, 0x0F},
                       {0x28, 0x4A},
                       {0x08, 0x78}}),
         440.0},
        // F-number 1083, block 4: 1083 * (clock / 144) / 2^17.
        {"YM2612", ChipKind::kYm2612, 7670453,
         Writes(0x52, {{0xB0, 0x07},
                       {0xB4, 0xC0},
                       {0x30, 0x01},
                       {0x40, 0x00},
                       {0x44, 0x7F},
                       {0x48, 0x7F},
                       {0x4C, 0x7F},
                       {0x50, 0x1F},
                       {0x80, 0x0F},
                       {0xA4, 0x24},
                       {0xA0, 0x3B},
                       {0x28, 0xF0}}),
         1083 * 7670453.0 / 144 / (1 << 17)},
        // Tone period 254: clock / (32 * 254).
        {"SN76489",
         ChipKind::kSn76489,
         3579545,
         {0x50, 0x8E, 0x50, 0x0F, 0x50, 0x90},
         3579545.0 / (32 * 254)},
        // Tone period 254: clock / (16 * 254).
        {"AY-3-8910", ChipKind::kAy8910, 1789772,
         Writes(0xA0, {{0x00, 254}, {0x01, 0}, {0x07, 0x3E}, {0x08, 0x0F}}),
         1789772.0 / (16 * 254)},
        // The SSG runs at a quarter of the clock.
        {"YM2203", ChipKind::kYm2203, 4000000,
         Writes(0x55, {{0x00, 142}, {0x01, 0}, {0x07, 0x3E}, {0x08, 0x0F}}),
         4000000.0 / 4 / (16 * 142)},
        {"YM2610", ChipKind::kYm2610, 8000000,
         Writes(0x58, {{0x00, 254}, {0x01, 0}, {0x07, 0x3E}, {0x08, 0x0F}}),
         8000000.0 / 4 / (16 * 254)},
        // F-number 580, block 4: 580 * (clock / 72) / 2^16.
        {"YM3812", ChipKind::kYm3812, 3579545,
         Writes(0x5A, {{0x23, 0x21},
                       {0x40, 0x3F},
                       {0x43, 0x00},
                       {0x63, 0xF0},
                       {0x83, 0x0F},
                       {0xC0, 0x00},
                       {0xA0, 0x44},
                       {0xB0, 0x32}}),
         580 * 3579545.0 / 72 / (1 << 16)},
        {"YM3526", ChipKind::kYm3526, 3579545,
         Writes(0x5B, {{0x23, 0x21},
                       {0x40, 0x3F},
                       {0x43, 0x00},
                       {0x63, 0xF0},
                       {0x83, 0x0F},
                       {0xC0, 0x00},
                       {0xA0, 0x44},
                       {0xB0, 0x32}}),
         580 * 3579545.0 / 72 / (1 << 16)},
        // Built-in instrument 1, F-number 290, block 4, key on.
        {"YM2413", ChipKind::kYm2413, 3579545,
         Writes(0x51, {{0x30, 0x10}, {0x10, 0x22}, {0x20, 0x19}}), 0.0},
        // Phrase 1 on voice 1 at full level.
        {"OKIM6295", ChipKind::kOkim6295, 0x80000000 | 1000000,
         Writes(0xB8, {{0x00, 0x81}, {0x00, 0x10}}), 0.0, 0x8B, adpcm_rom},
        // Channel 1 from address 0, looping, both sides at full volume.
        {"SegaPCM",
         ChipKind::kSegaPcm,
         4000000,
         {0xC0, 0x02, 0x00, 0x7F, 0xC0, 0x03, 0x00, 0x7F, 0xC0, 0x06, 0x00, 0x0F, 0xC0, 0x07,
          0x00, 0x80, 0xC0, 0x84, 0x00, 0x00, 0xC0, 0x85, 0x00, 0x00, 0xC0, 0x86, 0x00, 0x00},
         0.0,
         0x80,
         VariedBytes(0x1000)},
    };
    for (const Case& c : cases) {
        VgmBuilder builder;
        builder.Clock(c.kind, c.clock);
        if (!c.rom.empty()) builder.DataBlock(c.rom_type, RomBlock(c.rom));
        // The 60000-sample wait outlasts the one second rendered, so the song is still running
        // while it is measured.
        const auto file = builder.Commands(c.commands).Wait(60000).Parse();
        ASSERT_TRUE(file);
        EXPECT_TRUE(CheckVgmPlayability(*file).CanPlay()) << c.name;
        const Heard heard = Listen(file);
        EXPECT_GT(heard.rms, 0.01) << c.name;
        EXPECT_LT(heard.rms, 1.0) << c.name;
        // The tolerance is 1% of the pitch, so 440 Hz allows 4.4 Hz either way.
        if (c.frequency_hz > 0) {
            EXPECT_NEAR(heard.frequency_hz, c.frequency_hz, c.frequency_hz * 0.01) << c.name;
        }
    }
}

TEST(VgmOwnCoresTest, Ym2612DacPlaysAStreamedSample) {
    // DAC on, channel 6 to both sides, a stream at 8 kHz over the whole bank,
    // looped; without the start command the chip stays silent.
    const std::vector<uint8_t> setup = {0x52, 0x2B, 0x80, 0x52, 0xB6, 0xC0, 0x90, 0x00,
                                        0x02, 0x00, 0x2A, 0x91, 0x00, 0x00, 0x01, 0x00,
                                        0x92, 0x00, 0x40, 0x1F, 0x00, 0x00};
    // Stream 0 starts at position 0 with mode 0x83, which runs to the bank's end and loops. The
    // stream rate in `setup` is 8000 Hz (0x1F40).
    const std::vector<uint8_t> start = {0x93, 0x00, 0, 0, 0, 0, 0x83, 0, 0, 0, 0};
    // The same file with and without the start command: the DAC may sound only while the stream
    // feeds it.
    for (const bool started : {true, false}) {
        VgmBuilder builder;
        builder.Clock(ChipKind::kYm2612, 7670453)
            .DataBlock(0x00, VariedBytes(4000))
            .Commands(setup);
        if (started) builder.Commands(start);
        const Heard heard = Listen(builder.Wait(60000).Parse());
        if (started) {
            EXPECT_GT(heard.rms, 0.01);
        } else {
            EXPECT_LT(heard.rms, 0.001);
        }
    }
}

// A T6W28 (SN76489 with the variant bit), an AY type of 0x03, the QSound and a zero clock each
// yield no chip.
TEST(VgmOwnCoresTest, FactoryNamesVariantsAndRefusesWhatItLacks) {
    ChipFlags plain;
    ChipFlags variant;
    variant.variant_bit = true;
    ChipFlags ym2149;
    ym2149.ay_type = 0x10;
    ChipFlags ay8930;
    ay8930.ay_type = 0x03;
    EXPECT_EQ(ChipVariantName(ChipKind::kYm2610, variant), "YM2610B");
    EXPECT_EQ(ChipVariantName(ChipKind::kAy8910, ym2149), "YM2149");
    EXPECT_TRUE(MakeSoundChip(ChipKind::kYm2610, 8000000, variant));
    EXPECT_TRUE(MakeSoundChip(ChipKind::kAy8910, 2000000, ym2149));
    EXPECT_FALSE(MakeSoundChip(ChipKind::kSn76489, 3579545, variant));  // T6W28
    EXPECT_FALSE(MakeSoundChip(ChipKind::kAy8910, 2000000, ay8930));
    EXPECT_FALSE(MakeSoundChip(ChipKind::kQsound, 4000000, plain));
    EXPECT_FALSE(MakeSoundChip(ChipKind::kYm2151, 0, plain));

    const auto file = VgmBuilder()
                          .Clock(ChipKind::kYm2151, 3579545)
                          .Clock(ChipKind::kOkim6295, 0x40000000 | 1000000)
                          .Clock(ChipKind::kK053260, 3579545)
                          .Parse();
    ASSERT_TRUE(file);
    const VgmPlayability playability = CheckVgmPlayability(*file);
    // The OKIM6295 is named once even though its clock has the dual bit, and the K053260 has no
    // core.
    EXPECT_EQ(playability.playable_chips, (std::vector<std::string>{"YM2151", "OKIM6295"}));
    EXPECT_EQ(playability.missing_chips, (std::vector<std::string>{"K053260"}));
}

}  // namespace
}  // namespace arcsnd::vgm
