// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "pack/pack_board.h"
#include "pack/song_source.h"
#include "vgm_fixture.h"

namespace arcsnd {
namespace {

constexpr int32_t kRate = 44100;

std::vector<int16_t> RenderFrames(SongSource& source, int64_t frames) {
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    for (int64_t at = 0; at < frames; at += 4096) {
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(4096, frames - at));
        source.Render(out.data() + 2 * at, count);
    }
    return out;
}

int32_t Peak(const std::vector<int16_t>& samples, size_t first_frame, size_t last_frame) {
    int32_t peak = 0;
    for (size_t i = 2 * first_frame; i < 2 * last_frame && i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int32_t>(samples[i])));
    }
    return peak;
}

TEST(SongSourceTest, PlaysVgmAndVgzAlikeAndEndsAtTotalSamples) {
    const auto vgm = SampleMegaDriveVgm(false, 440.0, 10);
    std::string error;
    auto plain = OpenSongSource(MusicFormat::Vgm, vgm, kRate, &error);
    auto packed = OpenSongSource(MusicFormat::Vgm, GzipBytes(vgm), kRate, &error);
    ASSERT_TRUE(plain && packed) << error;
    EXPECT_EQ(plain->TrackCount(), 1);
    ASSERT_TRUE(plain->StartTrack(0, &error) && packed->StartTrack(0, &error)) << error;
    const auto a = RenderFrames(*plain, kRate / 2);
    EXPECT_EQ(a, RenderFrames(*packed, kRate / 2));
    EXPECT_GT(Peak(a, 0, kRate / 2), 1000);

    const TrackTags tags = plain->Tags(0);
    EXPECT_EQ(tags.title, "Green Field");
    EXPECT_EQ(tags.end_frame, kRate);  // one second at the output rate
    // At another output rate the end moves with it.
    auto slow = OpenSongSource(MusicFormat::Vgm, vgm, 22050, &error);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->Tags(0).end_frame, 22050);
}

double CrossingsPerSecond(const std::vector<int16_t>& frames, int32_t rate) {
    int32_t crossings = 0;
    for (size_t i = 1; 2 * i < frames.size(); ++i) {
        if (frames[2 * (i - 1)] < 0 && frames[2 * i] >= 0) ++crossings;
    }
    return crossings * static_cast<double>(rate) / static_cast<double>(frames.size() / 2);
}

TEST(SongSourceTest, NsfTracksEachPlayTheirOwnTone) {
    std::string error;
    auto source = OpenSongSource(MusicFormat::Nsf, ToneNsf(3), kRate, &error);
    ASSERT_TRUE(source) << error;
    ASSERT_EQ(source->TrackCount(), 3);
    EXPECT_EQ(source->Tags(0).game, "Tone Test");
    EXPECT_EQ(source->Tags(0).end_frame, -1);  // no length: the player decides
    const double expected_hz[] = {440.4, 503.9, 588.7};
    for (int32_t track = 0; track < 3; ++track) {
        ASSERT_TRUE(source->StartTrack(track, &error)) << error;
        RenderFrames(*source, kRate / 10);  // past the start
        EXPECT_NEAR(CrossingsPerSecond(RenderFrames(*source, kRate), kRate), expected_hz[track],
                    2.0)
            << track;
    }
}

TEST(SongSourceTest, HeaderlessGymIsKnownByItsFormat) {
    // Raw GYM commands: 03 dd writes the SN76489, 00 waits a 60th of a second.
    const int period = 254;  // 3579545 / (32 * 254) = 440.4 Hz
    std::vector<uint8_t> gym = {0x03, static_cast<uint8_t>(0x80 | (period & 0x0F)),
                                0x03, static_cast<uint8_t>(period >> 4),
                                0x03, 0x90};
    gym.insert(gym.end(), 60, 0x00);
    std::string error;
    auto source = OpenSongSource(MusicFormat::Gym, gym, kRate, &error);
    ASSERT_TRUE(source) << error;
    ASSERT_TRUE(source->StartTrack(0, &error)) << error;
    RenderFrames(*source, kRate / 10);
    EXPECT_NEAR(CrossingsPerSecond(RenderFrames(*source, kRate / 2), kRate), 440.4, 4.0);
}

TEST(SongSourceTest, LoopingVgmPlaysOnPastLibgmesDefaultLength) {
    // libgme would fade a song of unknown length at 150 s; the player fades.
    VgmBuilder vgm;
    vgm.Clock(0x0C, VgmBuilder::kSn76489Hz).SnTone(0, 440.0, 0).Wait(kRate).LoopHere();
    vgm.SnTone(0, 660.0, 0).Wait(kRate);
    auto source = OpenSongSource(MusicFormat::Vgm, vgm.Build(), 8000, nullptr);
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->StartTrack(0, nullptr));
    EXPECT_EQ(source->Tags(0).end_frame, -1);
    const auto samples = RenderFrames(*source, 170 * 8000);
    EXPECT_GT(Peak(samples, 165 * 8000, 170 * 8000), 1000);
}

TEST(SongSourceTest, QuietIntroDoesNotEndTheTrack) {
    // Six seconds of silence, then a tone: libgme's silence detection must not stop it.
    VgmBuilder vgm;
    vgm.Clock(0x0C, VgmBuilder::kSn76489Hz).Sn76489(0x9F).Sn76489(0xBF).Sn76489(0xDF).Sn76489(0xFF);
    vgm.Wait(6 * kRate).SnTone(0, 440.0, 0).Wait(kRate);
    auto source = OpenSongSource(MusicFormat::Vgm, vgm.Build(), kRate, nullptr);
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->StartTrack(0, nullptr));
    const auto samples = RenderFrames(*source, 7 * kRate);
    EXPECT_LT(Peak(samples, kRate, 5 * kRate), 100);
    EXPECT_GT(Peak(samples, 6 * kRate + 100, 7 * kRate), 1000);
}

TEST(SongSourceTest, FilesNothingPlaysAreRefusedWithTheReason) {
    const struct {
        const char* what;
        MusicFormat format;
        std::vector<uint8_t> bytes;
        const char* reason_part;
    } cases[] = {
        {"a chip ArcSnd lacks", MusicFormat::Vgm,
         VgmBuilder().Clock(0x30, 3579545).Clock(0xB4, 4000000).Wait(100).Build(), "QSound"},
        {"not a VGM", MusicFormat::Vgm, std::vector<uint8_t>(300, 0x55), "VGM"},
        {"broken gzip", MusicFormat::Vgm, {0x1F, 0x8B, 8, 0, 1, 2}, "gzip"},
        {"not an NSF", MusicFormat::Nsf, std::vector<uint8_t>(300, 0x55), ""},
        {"empty SPC", MusicFormat::Spc, {}, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(OpenSongSource(c.format, c.bytes, kRate, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.reason_part), std::string::npos) << c.what << ": " << error;
    }
}

TEST(SongSourceTest, AyFileWhosePointersLeaveItIsRefusedBeforeLibgmeSeesIt) {
    // libgme aborts the process on such a file; the factory must not pass it on.
    std::vector<uint8_t> damaged = TwoSongAy();
    damaged[16] = 0x85;  // a song table far longer than the file
    std::string error;
    EXPECT_FALSE(OpenSongSource(MusicFormat::Ay, damaged, kRate, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    const auto intact = OpenSongSource(MusicFormat::Ay, TwoSongAy(), kRate, &error);
    ASSERT_TRUE(intact) << error;
    EXPECT_EQ(intact->TrackCount(), 2);
}

TEST(SongSourceTest, EndOfTrackRulePerFormat) {
    VgmHeader looping;
    looping.total_samples = 44100;
    looping.loop_offset = 0x100;
    VgmHeader plain;
    plain.total_samples = 88200;
    const struct {
        const char* what;
        MusicFormat format;
        std::optional<VgmHeader> vgm;
        TrackTimes times;
        int64_t end_frame;
    } cases[] = {
        {"vgm without loop", MusicFormat::Vgm, plain, {}, 2 * kRate},
        {"vgm with loop", MusicFormat::Vgm, looping, {}, -1},
        {"vgm: libgme's lengths do not count", MusicFormat::Vgm, looping, {5000, -1, -1}, -1},
        {"nsfe time", MusicFormat::Nsfe, std::nullopt, {90000, -1, -1}, 90 * kRate},
        {"intro, no loop", MusicFormat::Gym, std::nullopt, {-1, 30000, 0}, 30 * kRate},
        {"intro and loop", MusicFormat::Gym, std::nullopt, {-1, 30000, 10000}, -1},
        {"nothing known", MusicFormat::Nsf, std::nullopt, {-1, -1, -1}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrackEndFrame(c.format, c.vgm, c.times, kRate), c.end_frame) << c.what;
    }
}

TEST(PackBoardTest, SystemFromTagsAndEveryChipOnce) {
    const auto md = SampleMegaDriveVgm(false);
    const auto gz = GzipBytes(md);
    const auto arcade = VgmBuilder().Clock(0x30, 3579545).Clock(0x0C, 3579545).Wait(10).Build();
    const std::string text = "notes";
    const std::vector<PackMusicFile> files = {
        {"readme.txt", {reinterpret_cast<const uint8_t*>(text.data()), text.size()}},
        {"01.vgz", gz},
        {"02.vgm", md},
        {"03.vgm", arcade},
    };
    const PackBoardText board = DescribePackBoard(files);
    EXPECT_EQ(board.system, "Sega Mega Drive");
    EXPECT_EQ(board.hardware, "YM2612, SN76489, YM2151");
    EXPECT_EQ(board.format, MusicFormat::Vgm);

    // Without a GD3 system, by format and chips.
    const auto sms_vgm = VgmBuilder().Clock(0x0C, 3579545).Build();
    const std::vector<PackMusicFile> sms = {{"a.vgm", sms_vgm}};
    EXPECT_EQ(DescribePackBoard(sms).system, "Sega Master System");
    EXPECT_FALSE(DescribePackBoard({}).format);
}

}  // namespace
}  // namespace arcsnd
