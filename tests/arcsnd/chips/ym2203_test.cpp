// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym2203.h"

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

// Drives a Ym2203 through raw register writes and checks what it renders. It checks SSG tone A's
// pitch against clock / (64 x period) and its peak. It then checks the six voice names and
// per-voice muting, first of an FM tone and then of SSG tone B. Each test renders frames and
// measures only the left channel with the shared helpers.
constexpr uint32_t kClockHz = 3000000;

// The SSG runs at a quarter of the chip's clock: clock / (64 x period).
TEST(Ym2203Test, SsgRegistersReachTheSsgAtAQuarterOfTheClock) {
    Ym2203 chip(kClockHz);
    chip.Write(0, 0x07, 0x3E);
    chip.Write(0, 0x00, 200);
    chip.Write(0, 0x01, 0);
    chip.Write(0, 0x08, 15);
    const auto samples = LeftChannel(RenderFrames(chip, 40000));
    // 3000000 / (64 x 200) = 234.375 Hz, with 0.5% (about 1.2 Hz) allowed either way.
    EXPECT_NEAR(RisingEdgeFrequency(samples, chip.SampleRate()), kClockHz / (64.0 * 200),
                kClockHz / (64.0 * 200) * 0.005);
    EXPECT_NEAR(PeakLevel(samples), 8192, 100);
}

TEST(Ym2203Test, FmAndSsgVoicesAreNamedAndMutedByIndex) {
    Ym2203 chip(kClockHz);
    ASSERT_EQ(chip.VoiceCount(), 6);
    EXPECT_EQ(chip.VoiceName(0), "FM 1");
    EXPECT_EQ(chip.VoiceName(5), "SSG 3");
    EXPECT_EQ(chip.VoiceName(6), "");

    KeyOnFmTone(chip, 0, 1);
    EXPECT_GT(PeakLevel(LeftChannel(RenderFrames(chip, 2000))), 1000);
    // KeyOnFmTone keyed FM channel index 1, which is voice 1, so muting that voice must leave
    // exact silence.
    chip.SetVoiceMuted(1, true);
    EXPECT_EQ(PeakLevel(LeftChannel(RenderFrames(chip, 2000))), 0);

    chip.Write(0, 0x07, 0x3D);  // tone B
    chip.Write(0, 0x02, 100);
    chip.Write(0, 0x09, 15);
    // Voice 1 is still muted here, so this peak comes from SSG tone B alone.
    EXPECT_GT(PeakLevel(LeftChannel(RenderFrames(chip, 2000))), 4000);
    chip.SetVoiceMuted(4, true);
    EXPECT_EQ(PeakLevel(LeftChannel(RenderFrames(chip, 2000))), 0);
}

}  // namespace
}  // namespace arcsnd::chips
