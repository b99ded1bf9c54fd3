// SPDX-License-Identifier: GPL-3.0-or-later
// A music pack rendered off the sound device and its voices muted, through
// the C interface: ArcSnd's VGM player and libgme formats alike.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "pack_fixture.h"
#include "vgm_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kRate = 44100;

// YM2151 channels 0 and 1 as sines (algorithm 7, only M1 sounding), A4 on
// the first and A5 on the second, for two seconds.
Bytes TwoNoteOpmVgm() {
    VgmBuilder vgm;
    vgm.Clock(0x30, 3579545);
    auto write = [&](uint8_t reg, uint8_t value) { vgm.Raw({0x54, reg, value}); };
    for (uint8_t channel : {0, 1}) {
        write(0x20 + channel, 0xC7);
        for (uint8_t slot = 0; slot < 4; ++slot) {
            const uint8_t at = 8 * slot + channel;
            write(0x40 + at, 0x01);
            write(0x60 + at, slot == 0 ? 0 : 127);
            write(0x80 + at, 0x1F);
            write(0xA0 + at, 0);
            write(0xC0 + at, 0);
            write(0xE0 + at, 0x0F);
        }
        write(0x28 + channel, channel == 0 ? 0x4A : 0x5A);
        write(0x30 + channel, 0);
        write(0x08, 0x78 | channel);
    }
    vgm.Wait(2 * kRate);
    return vgm.Build();
}

// The left channel's level at `hz` over frames [first, last) (Goertzel).
double LevelAt(const std::vector<int16_t>& frames, double hz, size_t first, size_t last) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kRate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double s0 = frames[2 * i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) /
           static_cast<double>(last - first);
}

class PackRenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(Engine().render, nullptr);
        roms_ = fs::temp_directory_path() / ("arcsnd_pack_render_" + std::to_string(getpid()));
        fs::remove_all(roms_);
        fs::create_directories(roms_);
        const PackFiles pack = {{"01 Chord.vgm", TwoNoteOpmVgm()},
                                {"02 Tone.nsf", ToneNsf(1)},
                                {"03 Sonic.vgm", SampleMegaDriveVgm(false, 440.0, 20)}};
        WriteZip((roms_ / "voicepack.zip").string(), pack);
        ClearDats();
        WriteDat("voices.dat", DatText({{"voicepack", "Voice Pack", "", pack, ""}}));
        recorder_.roms_dir = roms_.string();
        Restart();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ClearDats();
        fs::remove_all(roms_);
    }

    static std::vector<int16_t> Render(int32_t song, int32_t count) {
        std::vector<int16_t> frames(2 * static_cast<size_t>(count));
        const int32_t written = Engine().render(song, 0, frames.data(), count);
        frames.resize(2 * static_cast<size_t>(std::max(written, 0)));
        return frames;
    }

    static std::vector<std::string> VoiceNames() {
        std::vector<std::string> names;
        for (int32_t v = 0; v < Engine().voice_count(); ++v)
            names.push_back(Engine().voice_name(v));
        return names;
    }

    fs::path roms_;
};

TEST_F(PackRenderTest, RenderGivesPlaybackSamplesForEachPlayer) {
    ASSERT_EQ(Load("voicepack"), 0);
    constexpr size_t kFrames = kRate / 2;
    for (int32_t song : {1, 2, 3}) {  // our VGM player, libgme's NSF, libgme's VGM
        SCOPED_TRACE(song);
        Engine().run(ARCSND_CMD_START_SONG, song);
        recorder_.Clear();
        ASSERT_TRUE(PumpFrames(kFrames));
        std::vector<int16_t> live = recorder_.Audio();
        live.resize(2 * kFrames);
        const std::vector<int16_t> rendered = Render(song, kFrames);
        EXPECT_GT(PeaksOf(live, 0, kFrames).left, 500);
        EXPECT_EQ(rendered, live);
    }
}

TEST_F(PackRenderTest, VoicesAreNamedByWhatPlaysTheSong) {
    ASSERT_EQ(Load("voicepack"), 0);
    Engine().run(ARCSND_CMD_START_SONG, 1);
    // A single chip's voices without its name in front.
    EXPECT_EQ(VoiceNames(), (std::vector<std::string>{"FM 1", "FM 2", "FM 3", "FM 4", "FM 5",
                                                      "FM 6", "FM 7", "FM 8"}));
    Engine().run(ARCSND_CMD_START_SONG, 2);
    const std::vector<std::string> nsf = VoiceNames();
    ASSERT_GE(nsf.size(), 4u);
    EXPECT_EQ(nsf[0], "Square 1");
    EXPECT_EQ(nsf[2], "Triangle");
    EXPECT_EQ(Engine().voice_name(static_cast<int32_t>(nsf.size())), nullptr);
}

TEST_F(PackRenderTest, MutedVoiceIsAbsentFromRenderAndPlaybackUntilTheNextLoad) {
    ASSERT_EQ(Load("voicepack"), 0);
    Engine().run(ARCSND_CMD_START_SONG, 1);
    constexpr size_t kFirst = kRate / 5, kLast = 7 * kRate / 10;
    const std::vector<int16_t> both = Render(1, kLast);
    const double a4 = LevelAt(both, 440.0, kFirst, kLast);
    const double a5 = LevelAt(both, 880.0, kFirst, kLast);
    ASSERT_GT(a4, 500.0);
    ASSERT_GT(a5, 500.0);

    const struct {
        int32_t muted_voice;
        double gone_hz, kept_hz, kept_level;
    } cases[] = {{0, 440.0, 880.0, a5}, {1, 880.0, 440.0, a4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.muted_voice);
        // Muted before the render of a fresh load has opened anything.
        ASSERT_EQ(Load("voicepack"), 0);
        Engine().mute_voice(c.muted_voice, 1);
        const std::vector<int16_t> rendered = Render(1, kLast);
        EXPECT_LT(LevelAt(rendered, c.gone_hz, kFirst, kLast), c.kept_level * 0.01);
        EXPECT_GT(LevelAt(rendered, c.kept_hz, kFirst, kLast), c.kept_level * 0.9);

        Engine().run(ARCSND_CMD_START_SONG, 1);
        recorder_.Clear();
        ASSERT_TRUE(PumpFrames(kLast));
        const std::vector<int16_t> live = recorder_.Audio();
        EXPECT_LT(LevelAt(live, c.gone_hz, kFirst, kLast), c.kept_level * 0.01) << "playback";
        EXPECT_GT(LevelAt(live, c.kept_hz, kFirst, kLast), c.kept_level * 0.9) << "playback";
    }

    // libgme's voices mute as well.
    Engine().run(ARCSND_CMD_START_SONG, 2);
    for (int32_t v = 0; v < Engine().voice_count(); ++v) Engine().mute_voice(v, 1);
    EXPECT_LT(PeaksOf(Render(2, kLast), 0, kLast).left, 50);

    Engine().mute_voice(0, 1);
    ASSERT_EQ(Load("voicepack"), 0);
    EXPECT_EQ(Render(1, kLast), both) << "after a new load";
    EXPECT_GT(PeaksOf(Render(2, kLast), 0, kLast).left, 500);
}

}  // namespace
