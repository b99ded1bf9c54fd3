// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "adpcm_reference.h"
#include "chips/adpcm_a.h"
#include "chips/adpcm_b.h"
#include "psg_pcm_test_support.h"

namespace arcsnd::chips {
namespace {

using testing::DecodeDocumentedAdpcm;
using testing::PseudoRandomBytes;

// One entry per nibble magnitude, 0 to 7: two 7s raise the index by 9 each, giving the 18 used
// below.
constexpr std::array<int, 8> kAdpcmAMoves = {-1, -1, -1, -1, 2, 5, 7, 9};

std::vector<StereoSample> RenderAdpcmA(AdpcmA& adpcm, size_t frames, int frames_per_sample = 1) {
    // The frames start at zero, so what RenderAdd leaves in them is this chip's output alone.
    std::vector<StereoSample> out(frames);
    adpcm.RenderAdd(out.data(), frames, frames_per_sample);
    return out;
}

std::vector<StereoSample> RenderAdpcmB(AdpcmB& adpcm, size_t frames) {
    std::vector<StereoSample> out(frames);
    adpcm.RenderAdd(out.data(), frames);
    return out;
}

// Voice `voice` over 256-byte units `start_unit`..`end_unit`, both sides, at
// full total and voice level.
void KeyOnA(AdpcmA& adpcm, int voice, int start_unit, int end_unit, int pan = 0xC0) {
    // 0x3F (63) and the 0x1F (31) below are the levels the level test treats as gain 1.0.
    adpcm.Write(0x01, 0x3F);
    adpcm.Write(0x08 + voice, pan | 0x1F);
    adpcm.Write(0x10 + voice, start_unit & 0xFF);
    adpcm.Write(0x18 + voice, start_unit >> 8);
    adpcm.Write(0x20 + voice, end_unit & 0xFF);
    adpcm.Write(0x28 + voice, end_unit >> 8);
    // A key-on writes the voice's bit; key-off below writes 0x80 with the same bit.
    adpcm.Write(0x00, 1 << voice);
}

// Worked by hand from the YM2610's table: nibbles 7, 7 then 8 give 30, 98
// and 98 - 11 = 87 (index 18 after two 7s, step 88, 88 / 8 = 11); x4 to the
// core's scale.
TEST(AdpcmATest, FirstSamplesMatchTheTableWorkedByHand) {
    AdpcmA adpcm;
    std::vector<uint8_t> rom(0x200, 0);
    rom[0x100] = 0x77;
    rom[0x101] = 0x80;
    adpcm.WriteRom(0x200, 0, rom.data(), rom.size());
    // Unit 1 covers bytes 0x100 to 0x1FF; the high nibble of each byte comes first, giving 7, 7,
    // 8.
    KeyOnA(adpcm, 0, 1, 1);
    const auto frames = RenderAdpcmA(adpcm, 3);
    // 30, 98 and 87, each times 4.
    EXPECT_EQ(frames[0].left, 120);
    EXPECT_EQ(frames[1].left, 392);
    EXPECT_EQ(frames[2].left, 348);
}

TEST(AdpcmATest, WholeSampleMatchesTheDocumentedDecoderSampleForSample) {
    const auto data = PseudoRandomBytes(0x4000, 11);
    AdpcmA adpcm;
    adpcm.WriteRom(0x10000, 0x2000, data.data(), data.size());
    // Units 0x20 to 0x5F are 0x40 units of 256 bytes, which is the whole 0x4000 bytes placed at
    // 0x2000.
    KeyOnA(adpcm, 4, 0x20, 0x20 + 0x3F);
    // Two nibbles per byte, plus 4 frames past the end.
    const auto frames = RenderAdpcmA(adpcm, 2 * data.size() + 4);
    const auto expected = DecodeDocumentedAdpcm(data, kAdpcmAMoves);
    size_t mismatches = 0;
    for (size_t index = 0; index < expected.size(); ++index) {
        mismatches += frames[index].left != expected[index] * 4;
    }
    EXPECT_EQ(mismatches, 0u);
    // The first frame after the last decoded sample.
    EXPECT_EQ(frames[expected.size()].left, 0) << "the voice stops after its end unit";
    // Only voice 4's end bit is set.
    EXPECT_EQ(adpcm.EndFlags(), 1 << 4);
}

TEST(AdpcmATest, TotalAndVoiceLevelsAttenuateInThreeQuarterDecibelSteps) {
    struct Case {
        int total_level;
        int voice_level;
        double gain;
    };
    // Lowering either level by 8 steps halves the output (8 * 0.75 dB = 6 dB, gain 0.501);
    // lowering both quarters it.
    for (const Case& c :
         {Case{63, 31, 1.0}, Case{55, 31, 0.501}, Case{63, 23, 0.501}, Case{55, 23, 0.251}}) {
        AdpcmA adpcm;
        // Every nibble is 7, and the test expects the output at 2047 * 4 = 8188 by frame 39 at
        // full gain.
        std::vector<uint8_t> rom(0x100, 0x77);
        adpcm.WriteRom(0x100, 0, rom.data(), rom.size());
        KeyOnA(adpcm, 2, 0, 0);
        adpcm.Write(0x01, c.total_level);
        // Voice 2's level register is 0x08 + 2, and its pan stays 0xC0.
        adpcm.Write(0x0A, 0xC0 | c.voice_level);
        const auto frames = RenderAdpcmA(adpcm, 40);
        EXPECT_NEAR(frames[39].left, 2047 * 4 * c.gain, 2047 * 4 * 0.01)
            << c.total_level << "/" << c.voice_level;
    }
}

TEST(AdpcmATest, PanKeyOffHoldAndMuting) {
    AdpcmA adpcm;
    std::vector<uint8_t> rom(0x1000, 0x77);
    adpcm.WriteRom(0x1000, 0, rom.data(), rom.size());
    // Voice 1 only feeds the right side and is muted, so the right channel must stay 0.
    KeyOnA(adpcm, 0, 0, 0x0F, 0x80);  // left only
    KeyOnA(adpcm, 1, 0, 0x0F, 0x40);  // right only
    adpcm.SetVoiceMuted(1, true);
    // Holding each sample for 3 frames: frames 0 to 2 carry one sample, and frame 3 carries the
    // next.
    const auto frames = RenderAdpcmA(adpcm, 9, 3);
    EXPECT_GT(frames[0].left, 0);
    EXPECT_EQ(frames[0].right, 0);
    EXPECT_EQ(frames[0].left, frames[2].left) << "a sample is held for 3 frames";
    EXPECT_NE(frames[2].left, frames[3].left);
    // Voice 1 is keyed off with bit 0x01.
    adpcm.Write(0x00, 0x80 | 0x01);  // key off voice 1
    EXPECT_EQ(RenderAdpcmA(adpcm, 3)[2].left, 0);
}

// The YM2608 application manual's worked start: step 127, nibble 7 adds
// 15/8 of the step and scales it by 153/64; nibble 0 adds 1/8 and scales by
// 57/64; the step never falls under 127.
TEST(AdpcmBTest, DecoderFollowsTheManualsFormula) {
    struct Case {
        int nibble;
        int signal;
        int step;
    };
    const Case cases[] = {
        {7, 238, 303}, {7, 806, 724}, {0, 896, 644}, {8, 816, 573}, {0xF, -258, 1369}};
    int signal = 0;
    int step = 127;
    for (const Case& c : cases) {
        AdpcmB::DecodeNibble(c.nibble, signal, step);
        EXPECT_EQ(signal, c.signal) << "nibble " << c.nibble;
        EXPECT_EQ(step, c.step) << "nibble " << c.nibble;
    }
    for (int round = 0; round < 40; ++round) {
        // Nibble 0 shrinks the step by 57/64 each time, but the step stays at 127 or above.
        AdpcmB::DecodeNibble(0, signal, step);
    }
    EXPECT_EQ(step, 127);
    for (int round = 0; round < 40; ++round) {
        // Forty 7s drive the step up to 24576 and the signal up to 32767, where both stop.
        AdpcmB::DecodeNibble(7, signal, step);
    }
    EXPECT_EQ(step, 24576);
    EXPECT_EQ(signal, 32767);
}

void StartB(AdpcmB& adpcm, int start_unit, int end_unit, int delta_n, bool repeat) {
    adpcm.Write(0x11, 0xC0);
    adpcm.Write(0x12, start_unit & 0xFF);
    adpcm.Write(0x13, start_unit >> 8);
    adpcm.Write(0x14, end_unit & 0xFF);
    adpcm.Write(0x15, end_unit >> 8);
    adpcm.Write(0x19, delta_n & 0xFF);
    adpcm.Write(0x1A, delta_n >> 8);
    adpcm.Write(0x1B, 0xFF);
    adpcm.Write(0x10, 0x80 | (repeat ? 0x10 : 0));
}

// At delta-N 0xFFFF a nibble is decoded nearly every frame and the output
// sits at the newest sample; at 0x8000 every other frame lies midway between
// the last two samples.
TEST(AdpcmBTest, PlaysTheRomAtDeltaNAndInterpolates) {
    const auto data = PseudoRandomBytes(0x100, 3);
    AdpcmB adpcm;
    adpcm.WriteRom(0x200, 0x100, data.data(), data.size());
    StartB(adpcm, 1, 1, 0xFFFF, false);
    const auto full_rate = RenderAdpcmB(adpcm, 40);

    std::vector<int> decoded;
    int signal = 0;
    int step = 127;
    for (int index = 0; index < 40; ++index) {
        // The high nibble comes first: even indices take bits 4 to 7.
        const int nibble = (index & 1) ? (data[index / 2] & 0x0F) : (data[index / 2] >> 4);
        AdpcmB::DecodeNibble(nibble, signal, step);
        decoded.push_back(signal);
    }
    // The phase falls 1/65536 behind a frame: a few counts over 40 frames.
    for (int frame = 1; frame < 40; ++frame) {
        // The output lags one sample behind and is scaled by the 0xFF that StartB writes, shifted
        // right by 10.
        EXPECT_NEAR(full_rate[frame].left, (decoded[frame - 1] * 255) >> 10, 12) << frame;
    }

    AdpcmB half_rate_adpcm;
    half_rate_adpcm.WriteRom(0x200, 0x100, data.data(), data.size());
    StartB(half_rate_adpcm, 1, 1, 0x8000, false);
    const auto half_rate = RenderAdpcmB(half_rate_adpcm, 40);
    for (int frame = 4; frame < 40; frame += 2) {
        // For example, frame 4 gives sample 1: the midpoint of decoded[0] and decoded[1], while
        // frame 5 carries decoded[1] itself.
        const int sample = frame / 2 - 1;
        const int midpoint = (decoded[sample - 1] + decoded[sample]) / 2;
        EXPECT_NEAR(half_rate[frame].left, (midpoint * 255) >> 10, 2) << frame;
        EXPECT_NEAR(half_rate[frame + 1].left, (decoded[sample] * 255) >> 10, 2) << frame;
    }
}

TEST(AdpcmBTest, EndStopsOrRepeatsAndResetStops) {
    std::vector<uint8_t> rom(0x100, 0x77);
    for (bool repeat : {false, true}) {
        AdpcmB adpcm;
        adpcm.WriteRom(0x100, 0, rom.data(), rom.size());
        // A single 256-byte unit is 512 nibbles, so 600 frames at almost one nibble per frame run
        // past the end.
        StartB(adpcm, 0, 0, 0x10000 - 1, repeat);
        RenderAdpcmB(adpcm, 600);
        EXPECT_EQ(adpcm.Playing(), repeat);
        // Writing 0x01 to register 0x10 stops playback, even when repeat is on.
        adpcm.Write(0x10, 0x01);
        EXPECT_FALSE(adpcm.Playing());
    }
}

}  // namespace
}  // namespace arcsnd::chips
