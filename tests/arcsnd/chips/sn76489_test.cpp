// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/sn76489.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "psg_pcm_test_support.h"

namespace arcsnd::chips {
namespace {

using testing::LeftChannel;
using testing::PeakLevel;
using testing::RenderFrames;
using testing::RisingEdgeFrequency;

constexpr uint32_t kClockHz = 3579545;

// Writes a latch byte with the low 4 bits of the period, then a data byte with the next 6, then
// the volume latch. Example: voice 1, period 200 writes 0xA8, then 0x0C, then 0xB0 | attenuation.
void SetTone(Sn76489& chip, int voice, int period, int attenuation) {
    chip.Write(0, 0, 0x80 | (voice << 5) | (period & 0x0F));
    chip.Write(0, 0, (period >> 4) & 0x3F);
    chip.Write(0, 0, 0x90 | (voice << 5) | attenuation);
}

// Every period from 4 up (shorter ones sit at or above the output's Nyquist
// limit) against clock / (32 x N).
TEST(Sn76489Test, EveryTonePeriodSoundsAtClockOver32N) {
    Sn76489 chip({.clock_hz = kClockHz});
    double worst_error_percent = 0.0;
    // Covers the rest of the 10-bit period range.
    for (int period = 4; period < 1024; ++period) {
        // Reset per period so that no phase carries over between measurements.
        chip.Reset();
        SetTone(chip, 0, period, 0);
        const auto samples = LeftChannel(RenderFrames(chip, 16384));
        // Example: period 100 expects 3579545 / 3200 ≈ 1118.6 Hz.
        const double expected_hz = kClockHz / (32.0 * period);
        const double measured_hz = RisingEdgeFrequency(samples, chip.SampleRate());
        const double error_percent = 100.0 * std::abs(measured_hz / expected_hz - 1.0);
        worst_error_percent = std::max(worst_error_percent, error_percent);
        ASSERT_LT(error_percent, 0.5) << "period " << period;
    }
    std::printf("SN76489 worst pitch error over periods 4-1023: %.4f %%\n", worst_error_percent);
}

TEST(Sn76489Test, AttenuationStepsAreTwoDecibelsAndFifteenIsSilent) {
    struct Case {
        int attenuation;
        double expected_peak;
    };
    // Each step is -2 dB: 10^(-2/20) ≈ 0.7943, 6 steps ≈ 0.2512, 14 steps ≈ 0.0398, and 15 is
    // silence.
    for (const Case& c : {Case{0, 8192.0}, Case{1, 8192.0 * 0.7943}, Case{6, 8192.0 * 0.2512},
                          Case{14, 8192.0 * 0.0398}, Case{15, 0.0}}) {
        Sn76489 chip({.clock_hz = kClockHz});
        SetTone(chip, 1, 200, c.attenuation);
        const int32_t peak = PeakLevel(LeftChannel(RenderFrames(chip, 2000)));
        // The tolerance combines 2 units with 1 %, so the silent case still allows a small
        // absolute error.
        EXPECT_NEAR(peak, c.expected_peak, 2.0 + c.expected_peak * 0.01)
            << "attenuation " << c.attenuation;
    }
}

TEST(Sn76489Test, DataByteAfterVolumeLatchChangesTheVolume) {
    Sn76489 chip({.clock_hz = kClockHz});
    SetTone(chip, 2, 100, 15);
    // The latch was left on voice 2's volume at 15; this byte sets it to 0, so full level is
    // expected.
    chip.Write(0, 0, 0x00);  // data byte: low four bits into the latched volume
    EXPECT_NEAR(PeakLevel(LeftChannel(RenderFrames(chip, 1000))), 8192, 2);
}

// Games play samples by holding a period of 0 or 1 and moving the volume.
TEST(Sn76489Test, PeriodZeroOrOneHoldsTheOutputHigh) {
    for (int period : {0, 1}) {
        Sn76489 chip({.clock_hz = kClockHz});
        SetTone(chip, 0, period, 0);
        // Every frame must be at full positive level, with no toggling at all.
        for (const StereoSample& frame : RenderFrames(chip, 500)) {
            ASSERT_EQ(frame.left, 8192) << "period " << period;
        }
    }
}

TEST(Sn76489Test, PeriodZeroMeans0x400WhenTheVariantSaysSo) {
    Sn76489 chip({.clock_hz = kClockHz, .zero_period_is_0x400 = true});
    SetTone(chip, 0, 0, 0);
    const auto samples = LeftChannel(RenderFrames(chip, 60000));
    // Period 0 counts as 1024, so the expected tone is 3579545 / 32768 ≈ 109.2 Hz; 60000 frames
    // give enough rises.
    EXPECT_NEAR(RisingEdgeFrequency(samples, chip.SampleRate()), kClockHz / (32.0 * 1024), 0.2);
}

// Periodic noise sets the output once a turn of the shift register, so its
// duty is 1 / width: this catches a wrong register width.
TEST(Sn76489Test, PeriodicNoiseDutyFollowsTheRegisterWidth) {
    for (int width : {15, 16}) {
        // The tap masks and register widths are passed together, one pair for each width.
        Sn76489 chip({.clock_hz = kClockHz,
                      .noise_feedback_taps = static_cast<uint16_t>(width == 15 ? 0x0003 : 0x0009),
                      .noise_register_bits = width});
        chip.Write(0, 0, 0xE0);  // periodic, shortest rate
        chip.Write(0, 0, 0xF0);  // noise at full level
        const auto samples = LeftChannel(RenderFrames(chip, 200000));
        long high = 0;
        for (int32_t sample : samples) {
            high += sample > 0;
        }
        // The fraction of positive samples is compared with 1 / width: about 0.067 for width 15
        // and 0.0625 for width 16.
        EXPECT_NEAR(static_cast<double>(high) / samples.size(), 1.0 / width, 0.005)
            << "width " << width;
    }
}

TEST(Sn76489Test, WhiteNoiseIsNotPeriodicNoise) {
    Sn76489 chip({.clock_hz = kClockHz});
    // Setting bit 2 of the noise control byte selects white noise; 0xE0 above left it clear.
    chip.Write(0, 0, 0xE4);  // white, shortest rate
    chip.Write(0, 0, 0xF0);
    const auto samples = LeftChannel(RenderFrames(chip, 100000));
    long high = 0;
    for (int32_t sample : samples) {
        high += sample > 0;
    }
    // About half the samples should be high, unlike the 1 / width duty of periodic noise.
    EXPECT_NEAR(static_cast<double>(high) / samples.size(), 0.5, 0.05);
}

TEST(Sn76489Test, GameGearStereoMaskAndMutingSilenceTheirSides) {
    Sn76489 chip({.clock_hz = kClockHz});
    SetTone(chip, 0, 100, 0);
    SetTone(chip, 1, 150, 0);
    // The mask byte is written on port 1. Voice 1 is the right-only tone and is also muted, so the
    // right side must be silent.
    chip.Write(1, 0, 0x10 | 0x02);  // tone 1 left only, tone 2 right only
    chip.SetVoiceMuted(1, true);
    const auto frames = RenderFrames(chip, 2000);
    int32_t left_peak = 0;
    int32_t right_peak = 0;
    for (const StereoSample& frame : frames) {
        left_peak = std::max(left_peak, std::abs(frame.left));
        right_peak = std::max(right_peak, std::abs(frame.right));
    }
    // The left side carries only voice 0 at full level.
    EXPECT_NEAR(left_peak, 8192, 2);
    EXPECT_EQ(right_peak, 0);
    EXPECT_EQ(chip.VoiceCount(), 4);
    EXPECT_EQ(chip.VoiceName(3), "Noise");
    EXPECT_EQ(chip.VoiceName(4), "");
}

}  // namespace
}  // namespace arcsnd::chips
