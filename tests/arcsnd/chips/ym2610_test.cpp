// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym2610.h"

#include <gtest/gtest.h>

#include "opn_test_patch.h"
#include "psg_pcm_test_support.h"

namespace arcsnd::chips {
namespace {

using testing::KeyOnFmTone;
using testing::LeftChannel;
using testing::PeakLevel;
using testing::RenderFrames;
using testing::RisingEdgeFrequency;

// Tests how the Ym2610 routes its parts. SSG registers on port 0 run at a quarter of the clock,
// ADPCM-A is keyed from port 1 and ADPCM-B is started from port 0. Each ADPCM part reads its own
// ROM loaded through WriteMemory, and FM channels sound from both ports. The voice layout of the
// plain and B variants is checked too, along with muting part by part. The fixture's helpers load
// samples before keying, since playback reads them from chip memory.
constexpr uint32_t kClockHz = 8000000;

// One chip with a 256-byte ADPCM-A sample of rising nibbles and a 256-byte
// ADPCM-B one, both at unit 0.
class Ym2610Fixture : public ::testing::Test {
protected:
    void LoadSamples(Ym2610& chip) {
        // Each 0x77 byte holds two nibbles of 7, so every decoded step rises.
        const std::vector<uint8_t> rising(0x100, 0x77);
        chip.WriteMemory(0x82, 0x100, 0, rising.data(), rising.size());
        chip.WriteMemory(0x83, 0x100, 0, rising.data(), rising.size());
    }
    static void KeyOnAdpcmA(Ym2610& chip, int voice) {
        chip.Write(1, 0x01, 0x3F);
        chip.Write(1, 0x08 + voice, 0xDF);
        // The key-on write comes last, after the levels at 0x01 and 0x08 + voice.
        chip.Write(1, 0x00, 1 << voice);
    }
    static void StartAdpcmB(Ym2610& chip) {
        chip.Write(0, 0x11, 0xC0);
        chip.Write(0, 0x19, 0x00);
        chip.Write(0, 0x1A, 0x40);
        chip.Write(0, 0x1B, 0xFF);
        chip.Write(0, 0x10, 0x90);  // start, repeat
    }
};

TEST_F(Ym2610Fixture, SsgSoundsAtAQuarterOfTheClock) {
    // An empty config must run at kClockHz, since the pitch and sample-rate checks below divide
    // it.
    Ym2610 chip({});
    chip.Write(0, 0x07, 0x3B);  // tone C
    chip.Write(0, 0x04, 0x20);
    chip.Write(0, 0x05, 0x01);
    chip.Write(0, 0x0A, 15);
    const auto samples = LeftChannel(RenderFrames(chip, 50000));
    // Period 0x120 = 288 from registers 4 and 5: 8000000 / (64 x 288) is about 434 Hz.
    const double expected_hz = kClockHz / (64.0 * 0x120);
    EXPECT_NEAR(RisingEdgeFrequency(samples, chip.SampleRate()), expected_hz, expected_hz * 0.005);
    // 8000000 / 144 is about 55556 frames a second.
    EXPECT_DOUBLE_EQ(chip.SampleRate(), kClockHz / 144.0);
}

// ADPCM-A decodes at clock / 432, so each sample holds three output frames.
// Nibbles of 7 climb 30, 98, 263 (steps 16, 37, 88), x4 to the core's scale.
TEST_F(Ym2610Fixture, AdpcmAPlaysFromPortOneAndItsOwnRom) {
    Ym2610 chip({});
    LoadSamples(chip);
    KeyOnAdpcmA(chip, 5);
    const auto samples = LeftChannel(RenderFrames(chip, 7));
    // Seven frames cover two whole decoded samples and the first frame of the third.
    EXPECT_EQ(samples, (std::vector<int32_t>{120, 120, 120, 392, 392, 392, 1052}));
}

TEST_F(Ym2610Fixture, AdpcmBPlaysFromPortZeroAndItsOwnRom) {
    Ym2610 chip({});
    LoadSamples(chip);
    StartAdpcmB(chip);
    const auto samples = LeftChannel(RenderFrames(chip, 400));
    EXPECT_GT(PeakLevel(samples), 4000);
}

TEST_F(Ym2610Fixture, FmChannelsReachTheFmPartOnBothPorts) {
    for (int port : {0, 1}) {
        Ym2610 chip({});
        KeyOnFmTone(chip, port, 1);  // channel 2 or 5: wired on both variants
        EXPECT_GT(PeakLevel(LeftChannel(RenderFrames(chip, 2000))), 1000) << "port " << port;
    }
}

TEST_F(Ym2610Fixture, VoicesAreNamedAndMutedPartByPart) {
    Ym2610 plain({});
    Ym2610 b_variant({.is_ym2610b = true});
    // 4 FM, 3 SSG, 6 ADPCM-A and 1 ADPCM-B voices; the B variant has two more FM voices.
    EXPECT_EQ(plain.VoiceCount(), 4 + 3 + 6 + 1);
    EXPECT_EQ(b_variant.VoiceCount(), 6 + 3 + 6 + 1);
    EXPECT_EQ(plain.VoiceName(4), "SSG 1");
    EXPECT_EQ(plain.VoiceName(7), "ADPCM-A 1");
    EXPECT_EQ(plain.VoiceName(13), "ADPCM-B");
    EXPECT_EQ(plain.VoiceName(14), "");

    Ym2610 chip({});
    LoadSamples(chip);
    KeyOnAdpcmA(chip, 0);
    StartAdpcmB(chip);
    // Voice 7 is ADPCM-A 1, the one keyed as ADPCM-A voice 0, and 13 is ADPCM-B; with both muted
    // the mix is silent.
    chip.SetVoiceMuted(7, true);
    chip.SetVoiceMuted(13, true);
    EXPECT_EQ(PeakLevel(LeftChannel(RenderFrames(chip, 300))), 0);
    chip.SetVoiceMuted(13, false);
    // Unmuting ADPCM-B alone brings sound back, so each part mutes on its own.
    EXPECT_GT(PeakLevel(LeftChannel(RenderFrames(chip, 300))), 0);
}

}  // namespace
}  // namespace arcsnd::chips
