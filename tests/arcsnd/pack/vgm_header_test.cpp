// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "pack/gd3_tags.h"
#include "pack/vgm_header.h"
#include "vgm/gd3_tags.h"
#include "vgm_fixture.h"

namespace arcsnd {
namespace {

TEST(VgmHeaderTest, ReadsLengthLoopTagAndClocks) {
    const auto vgm = SampleMegaDriveVgm(true, 440.0, 20);
    std::string error;
    const auto header = ReadVgmHeader(vgm, &error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->version, 0x171u);
    EXPECT_EQ(header->total_samples, 2 * 44100u);
    EXPECT_TRUE(header->Loops());
    EXPECT_EQ(header->loop_samples, 44100u);
    EXPECT_GT(header->loop_offset, header->data_offset);
    EXPECT_EQ(header->data_offset, 0x100u);
    EXPECT_EQ(header->ClockOf(VgmChip::Sn76489), VgmBuilder::kSn76489Hz);
    EXPECT_EQ(header->ClockOf(VgmChip::Ym2612), VgmBuilder::kYm2612Hz);
    EXPECT_EQ(ChipListText(*header), "YM2612, SN76489");
    EXPECT_EQ(header->file_bytes, vgm.size());

    const auto plain = ReadVgmHeader(SampleMegaDriveVgm(false), &error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->Loops());
}

TEST(VgmHeaderTest, FieldsPastTheCommandsStartAreNotClocks) {
    // Commands at 0x40: bytes at 0x98 (the OKIM6295 clock) belong to the commands.
    auto vgm =
        VgmBuilder().DataOffset(0x40).Clock(0x0C, VgmBuilder::kSn76489Hz).Wait(50000).Build();
    const auto header = ReadVgmHeader(vgm, nullptr);
    ASSERT_TRUE(header);
    EXPECT_EQ(ChipListText(*header), "SN76489");
}

TEST(VgmHeaderTest, EarlyLogsShareOneFmClockTheCommandsAssign) {
    // Before 1.10 the clock at 0x10 serves whichever FM chip the commands drive.
    const struct {
        uint8_t command;
        const char* chips;
    } cases[] = {{0x52, "YM2612, SN76489"},
                 {0x54, "YM2151, SN76489"},
                 {0x51, "YM2413, SN76489"},
                 {0x50, "SN76489"}};
    for (const auto& c : cases) {
        VgmBuilder vgm;
        vgm.DataOffset(0x40).Clock(0x0C, VgmBuilder::kSn76489Hz).Clock(0x10, 7670453);
        // A data block first: the scan must step over it.
        vgm.Raw({0x67, 0x66, 0x00, 3, 0, 0, 0, 0x52, 0x54, 0x51})
            .Wait(10)
            .Raw({c.command, 0x28, 0});
        auto bytes = vgm.Build();
        bytes[0x08] = 0x01, bytes[0x09] = 0x01;  // version 1.01
        bytes[0x34] = 0;                         // no data offset field yet
        const auto header = ReadVgmHeader(bytes, nullptr);
        ASSERT_TRUE(header);
        EXPECT_EQ(ChipListText(*header), c.chips);
    }
}

TEST(VgmHeaderTest, BrokenHeadersAreErrorsALoopOutsideTheCommandsIsDropped) {
    auto good = SampleMegaDriveVgm(true);
    auto bad_magic = good;
    bad_magic[0] = 'X';
    auto loop_outside = good;
    loop_outside[0x1C] = 0xFF, loop_outside[0x1D] = 0xFF, loop_outside[0x1E] = 0x0F;
    auto data_outside = good;
    data_outside[0x36] = 0x10;
    const struct {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"short", {good.begin(), good.begin() + 0x30}},
        {"magic", bad_magic},
        {"data offset", data_outside},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadVgmHeader(c.data, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A loop outside the commands is read past: the log plays once and ends.
    const auto no_loop = ReadVgmHeader(loop_outside, nullptr);
    ASSERT_TRUE(no_loop);
    EXPECT_FALSE(no_loop->Loops());
    EXPECT_EQ(no_loop->loop_offset, 0u);
}

TEST(VgmPlayabilityTest, LibgmeKeepsItsChipsArcSndTakesThoseItHasCoresFor) {
    const uint32_t dual = 0x40000000;
    const uint32_t variant = 0x80000000;
    const struct {
        std::vector<std::pair<uint32_t, uint32_t>> clocks;
        std::string chip_text;
        std::vector<std::string> libgme_cannot_play;
        VgmPlayer player;
        std::string reason_part;  // a chip nothing plays
    } cases[] = {
        {{{0x2C, 7670453}, {0x0C, 3579545}}, "YM2612, SN76489", {}, VgmPlayer::Libgme, ""},
        {{{0x0C, 3579545}}, "SN76489", {}, VgmPlayer::Libgme, ""},
        {{{0x30, 3579545}, {0x98, 1000000}},
         "YM2151, OKIM6295",
         {"YM2151", "OKIM6295"},
         VgmPlayer::ArcSnd,
         ""},
        {{{0x10, 3579545}, {0x0C, 3579545}}, "YM2413, SN76489", {"YM2413"}, VgmPlayer::ArcSnd, ""},
        {{{0x0C, 3579545 | dual}}, "SN76489 x2", {"SN76489 x2"}, VgmPlayer::ArcSnd, ""},
        {{{0x0C, 3579545 | dual | variant}}, "T6W28", {"T6W28 x2"}, VgmPlayer::None, "T6W28"},
        {{{0x4C, 8000000 | variant}}, "YM2610B", {"YM2610B"}, VgmPlayer::ArcSnd, ""},
        {{{0x84, 1789772 | variant}}, "2A03, FDS", {"2A03, FDS"}, VgmPlayer::None, "2A03, FDS"},
        {{{0x74, 1789772}}, "AY-3-8910", {"AY-3-8910"}, VgmPlayer::ArcSnd, ""},
        {{{0x30, 3579545}, {0xB4, 4000000}},
         "YM2151, QSound",
         {"YM2151", "QSound"},
         VgmPlayer::None,
         "QSound"},
    };
    for (const auto& c : cases) {
        VgmBuilder builder;
        for (const auto& [offset, clock] : c.clocks) builder.Clock(offset, clock);
        const auto header = ReadVgmHeader(builder.Wait(10).Build(), nullptr);
        ASSERT_TRUE(header);
        EXPECT_EQ(ChipListText(*header), c.chip_text);
        EXPECT_EQ(ChipsLibgmeCannotPlay(*header), c.libgme_cannot_play) << c.chip_text;
        const VgmPlayability playability = DecideVgmPlayability(*header);
        EXPECT_EQ(playability.player, c.player) << c.chip_text;
        if (c.player == VgmPlayer::None) {
            EXPECT_NE(playability.reason.find(c.reason_part), std::string::npos) << c.chip_text;
            // Only the chip that lacks a player is named.
            EXPECT_EQ(playability.reason.find("YM2151"), std::string::npos) << c.chip_text;
        }
    }
    const auto no_chips = ReadVgmHeader(VgmBuilder().Wait(10).Build(), nullptr);
    ASSERT_TRUE(no_chips);
    EXPECT_EQ(DecideVgmPlayability(*no_chips).player, VgmPlayer::None);
}

TEST(Gd3TagsTest, DecodesEnglishAndJapaneseFields) {
    const auto vgm = SampleMegaDriveVgm(false);
    const auto header = ReadVgmHeader(vgm, nullptr);
    ASSERT_TRUE(header);
    std::string error;
    const auto tags = ReadGd3Tags(vgm, *header, &error);
    ASSERT_TRUE(tags) << error;
    EXPECT_EQ(tags->title_en, "Green Field");
    EXPECT_EQ(tags->title_jp, "緑の野原");
    EXPECT_EQ(tags->game_jp, "テストゲーム");
    EXPECT_EQ(tags->system_en, "Sega Mega Drive");
    EXPECT_EQ(tags->author_jp, "誰か");
    EXPECT_EQ(tags->date, "1991");
    EXPECT_EQ(tags->notes, "notes");
}

TEST(Gd3TagsTest, MissingDamagedOrCutTags) {
    const auto untagged = VgmBuilder().Clock(0x0C, 3579545).Wait(10).Build();
    EXPECT_FALSE(ReadGd3Tags(untagged, *ReadVgmHeader(untagged, nullptr), nullptr));

    auto vgm = SampleMegaDriveVgm(false);
    auto header = *ReadVgmHeader(vgm, nullptr);
    auto wrong_mark = vgm;
    wrong_mark[header.gd3_offset] = 'X';
    std::string error;
    EXPECT_FALSE(ReadGd3Tags(wrong_mark, header, &error));
    EXPECT_FALSE(error.empty());

    // Cut inside the Japanese title: what is there is kept.
    vgm.resize(header.gd3_offset + 12 + 2 * 12 + 2 * 2);
    const auto cut = ReadGd3Tags(vgm, header, nullptr);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->title_en, "Green Field");
    EXPECT_EQ(cut->title_jp, "緑の");
    EXPECT_EQ(cut->game_en, "");
}

TEST(Gd3TagsTest, Utf16SurrogatesAndStrayHalves) {
    auto utf8 = [](std::vector<uint16_t> units) {
        std::vector<uint8_t> bytes;
        for (uint16_t unit : units) bytes.insert(bytes.end(), {uint8_t(unit), uint8_t(unit >> 8)});
        return vgm::Utf16LeToUtf8(bytes.data(), units.size());
    };
    EXPECT_EQ(utf8({0xD83C, 0xDFB5, 'a'}),
              "\xF0\x9F\x8E\xB5"
              "a");
    EXPECT_EQ(utf8({0xDC00, 'b', 0xD800}),
              "\xEF\xBF\xBD"
              "b"
              "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace arcsnd
