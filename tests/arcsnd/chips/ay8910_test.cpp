// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ay8910.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "psg_pcm_test_support.h"

namespace arcsnd::chips {
namespace {

using testing::LeftChannel;
using testing::PeakLevel;
using testing::RenderFrames;
using testing::RisingEdgeFrequency;

constexpr uint32_t kClockHz = 2000000;
constexpr int kMixer = 7;

void SetTone(Ay8910& chip, int voice, int period, int amplitude) {
    chip.Write(0, 2 * voice, period & 0xFF);
    chip.Write(0, 2 * voice + 1, period >> 8);
    chip.Write(0, 8 + voice, amplitude);
}

TEST(Ay8910Test, ToneSoundsAtClockOver16PeriodOnBothVariants) {
    struct Case {
        SsgVariant variant;
        bool divider_pin_low;
        int period;
    };
    const Case cases[] = {
        {SsgVariant::kAy8910, false, 4},    {SsgVariant::kAy8910, false, 113},
        {SsgVariant::kAy8910, false, 4095}, {SsgVariant::kYm2149, false, 57},
        {SsgVariant::kYm2149, true, 57},    {SsgVariant::kYm2149, true, 1000},
    };
    for (const Case& c : cases) {
        Ay8910 chip({.clock_hz = kClockHz,
                     .variant = c.variant,
                     .clock_divider_pin_low = c.divider_pin_low});
        chip.Write(0, kMixer, 0x3E);  // tone A only
        SetTone(chip, 0, c.period, 15);
        const auto samples = LeftChannel(RenderFrames(chip, 100000));
        const double clock = c.divider_pin_low ? kClockHz / 2.0 : kClockHz;
        const double expected_hz = clock / (16.0 * c.period);
        EXPECT_NEAR(RisingEdgeFrequency(samples, chip.SampleRate()), expected_hz,
                    expected_hz * 0.005)
            << "period " << c.period << " pin low " << c.divider_pin_low;
    }
}

TEST(Ay8910Test, FixedLevelsFallThreeDecibelsAStepAndZeroIsSilent) {
    for (SsgVariant variant : {SsgVariant::kAy8910, SsgVariant::kYm2149}) {
        for (int amplitude : {15, 13, 5, 0}) {
            Ay8910 chip({.clock_hz = kClockHz, .variant = variant});
            chip.Write(0, kMixer, 0x3E);
            SetTone(chip, 0, 300, amplitude);
            const double expected =
                amplitude == 0 ? 0.0 : 8192.0 * std::pow(10.0, -3.0 * (15 - amplitude) / 20.0);
            EXPECT_NEAR(PeakLevel(LeftChannel(RenderFrames(chip, 4000))), expected,
                        1.0 + expected * 0.01)
                << "amplitude " << amplitude;
        }
    }
}

// With tone and noise both off a channel outputs its level, so the envelope
// can be read straight from the samples.
class EnvelopeProbe {
public:
    explicit EnvelopeProbe(SsgVariant variant, int shape)
        : chip_({.clock_hz = kClockHz, .variant = variant}) {
        chip_.Write(0, kMixer, 0x3F);
        chip_.Write(0, 8, 0x10);
        chip_.Write(0, 11, kEnvelopePeriod);
        chip_.Write(0, 12, 0);
        chip_.Write(0, 13, shape);
        samples_ = LeftChannel(RenderFrames(chip_, 3 * kFramesPerCycle));
    }

    // A cycle lasts 256 x period clocks, 8 x period frames at clock / 32.
    static constexpr int kEnvelopePeriod = 16;
    static constexpr int kFramesPerCycle = 8 * kEnvelopePeriod;

    bool HighAt(int cycle, bool cycle_end) const {
        const int frame = cycle * kFramesPerCycle + (cycle_end ? kFramesPerCycle - 2 : 1);
        return samples_[frame] > 4096;
    }
    const std::vector<int32_t>& Samples() const { return samples_; }

private:
    Ay8910 chip_;
    std::vector<int32_t> samples_;
};

TEST(Ay8910Test, EachEnvelopeShapeFollowsItsDrawing) {
    // For each shape: high at the start and end of the first and second cycle.
    struct Shape {
        int bits;
        bool first_start, first_end, second_start, second_end;
    };
    const Shape shapes[] = {
        {0x00, true, false, false, false}, {0x03, true, false, false, false},
        {0x04, false, true, false, false}, {0x07, false, true, false, false},
        {0x08, true, false, true, false},  {0x09, true, false, false, false},
        {0x0A, true, false, false, true},  {0x0B, true, false, true, true},
        {0x0C, false, true, false, true},  {0x0D, false, true, true, true},
        {0x0E, false, true, true, false},  {0x0F, false, true, false, false},
    };
    for (SsgVariant variant : {SsgVariant::kAy8910, SsgVariant::kYm2149}) {
        for (const Shape& shape : shapes) {
            EnvelopeProbe probe(variant, shape.bits);
            EXPECT_EQ(probe.HighAt(0, false), shape.first_start) << "shape " << shape.bits;
            EXPECT_EQ(probe.HighAt(0, true), shape.first_end) << "shape " << shape.bits;
            EXPECT_EQ(probe.HighAt(1, false), shape.second_start) << "shape " << shape.bits;
            EXPECT_EQ(probe.HighAt(1, true), shape.second_end) << "shape " << shape.bits;
            // The third cycle repeats the first for the alternating shapes.
            const bool alternates = shape.bits == 0x0A || shape.bits == 0x0E;
            EXPECT_EQ(probe.HighAt(2, true), alternates ? shape.first_end : shape.second_end)
                << "shape " << shape.bits;
        }
    }
}

TEST(Ay8910Test, Ym2149EnvelopeHasTwiceTheSteps) {
    for (auto [variant, steps] :
         {std::pair{SsgVariant::kAy8910, 16u}, std::pair{SsgVariant::kYm2149, 32u}}) {
        EnvelopeProbe probe(variant, 0x0D);  // one rise, then held
        const auto& samples = probe.Samples();
        std::set<int32_t> levels(samples.begin(), samples.begin() + EnvelopeProbe::kFramesPerCycle);
        // Each step lasts whole frames, but a frame may straddle two steps.
        std::set<int32_t> step_levels;
        for (int frame = 1; frame < EnvelopeProbe::kFramesPerCycle; frame += 2) {
            if (samples[frame] == samples[frame - 1]) {
                step_levels.insert(samples[frame]);
            }
        }
        EXPECT_EQ(step_levels.size(), steps);
        EXPECT_GE(levels.size(), steps);
    }
}

TEST(Ay8910Test, NoisePeriodSetsHowOftenTheNoiseChanges) {
    auto sign_changes = [](int noise_period) {
        Ay8910 chip({.clock_hz = kClockHz});
        chip.Write(0, kMixer, 0x37);  // noise A only
        chip.Write(0, 6, noise_period);
        chip.Write(0, 8, 15);
        const auto samples = LeftChannel(RenderFrames(chip, 50000));
        int changes = 0;
        for (size_t index = 1; index < samples.size(); ++index) {
            changes += (samples[index] > 0) != (samples[index - 1] > 0);
        }
        return changes;
    };
    const int fast = sign_changes(2);
    const int slow = sign_changes(31);
    EXPECT_GT(slow, 0);
    EXPECT_NEAR(static_cast<double>(fast) / slow, 31.0 / 2.0, 31.0 / 2.0 * 0.2);
}

TEST(Ay8910Test, MutedVoiceIsSilentAndVoicesAreNamed) {
    Ay8910 chip({.clock_hz = kClockHz});
    chip.Write(0, kMixer, 0x38);
    SetTone(chip, 0, 100, 15);
    SetTone(chip, 1, 150, 15);
    chip.SetVoiceMuted(1, true);
    EXPECT_NEAR(PeakLevel(LeftChannel(RenderFrames(chip, 4000))), 8192, 2);
    EXPECT_EQ(chip.VoiceName(2), "SSG 3");
    EXPECT_EQ(chip.VoiceName(3), "");
}

}  // namespace
}  // namespace arcsnd::chips
