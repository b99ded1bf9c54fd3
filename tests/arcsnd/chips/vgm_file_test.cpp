// SPDX-License-Identifier: GPL-3.0-or-later
// The VGM reader: header fields, GD3 tags and files it must refuse.
#include <gtest/gtest.h>

#include "vgm/vgm_file.h"
#include "vgm/vgm_playability.h"
#include "vgm_test_support.h"

namespace arcsnd::vgm {
namespace {

using testing::VgmBuilder;

// Returns the first chip of `kind` whose second-chip flag equals `second`, or nullptr if no chip
// matches.
const VgmChip* FindChip(const VgmFile& file, ChipKind kind, bool second = false) {
    for (const VgmChip& chip : file.chips) {
        if (chip.kind == kind && chip.flags.second_chip == second) return &chip;
    }
    return nullptr;
}

// Bit 30 of a clock adds a second chip of that kind with the same clock, and bit 31 sets the
// variant flag. Neither bit reaches `clock_hz`.
TEST(VgmFileTest, ReadsClocksDualChipsAndChipFlags) {
    const auto file = VgmBuilder()
                          .Clock(ChipKind::kYm2151, 0x40000000 | 3579545)
                          .Clock(ChipKind::kOkim6295, 0x80000000 | 1000000)
                          .Clock(ChipKind::kYm2610, 0x80000000 | 8000000)
                          .Clock(ChipKind::kSn76489, 3579545)
                          .Header32(0x28, 0x0003)  // feedback
                          .Header8(0x2A, 15)       // shift register width
                          .Header8(0x2B, 0x05)
                          .Clock(ChipKind::kAy8910, 1789772)
                          .Header8(0x78, 0x10)  // YM2149
                          .Header8(0x79, 0x10)
                          .Clock(ChipKind::kYm2203, 3000000)
                          .Header8(0x7A, 0x01)
                          .Clock(ChipKind::kSegaPcm, 4000000)
                          .Header32(0x3C, 0x000F8000)
                          .Parse();
    ASSERT_TRUE(file);
    // The YM2151 counts twice through its dual bit and the six other kinds once each, which makes
    // eight entries.
    ASSERT_EQ(file->chips.size(), 8u);

    const VgmChip* opm = FindChip(*file, ChipKind::kYm2151);
    const VgmChip* second_opm = FindChip(*file, ChipKind::kYm2151, true);
    ASSERT_TRUE(opm && second_opm);
    EXPECT_EQ(opm->clock_hz, 3579545u);
    EXPECT_EQ(second_opm->clock_hz, 3579545u);

    EXPECT_TRUE(FindChip(*file, ChipKind::kOkim6295)->flags.variant_bit);  // pin 7
    EXPECT_EQ(FindChip(*file, ChipKind::kOkim6295)->clock_hz, 1000000u);
    EXPECT_TRUE(FindChip(*file, ChipKind::kYm2610)->flags.variant_bit);  // YM2610B
    const ChipFlags& psg = FindChip(*file, ChipKind::kSn76489)->flags;
    // Header bytes 0x28 to 0x2B carry the SN76489 feedback, shift register width and flags.
    EXPECT_EQ(psg.sn_feedback, 0x0003);
    EXPECT_EQ(psg.sn_shift_width, 15);
    EXPECT_EQ(psg.sn_flags, 0x05);
    // This clock has neither high bit set, so the variant flag stays off.
    EXPECT_FALSE(psg.variant_bit);
    // Byte 0x78 carries the AY type and 0x79 its flags. Byte 0x7A holds the YM2203's AY flags, and
    // 0x3C the SegaPCM interface register.
    EXPECT_EQ(FindChip(*file, ChipKind::kAy8910)->flags.ay_type, 0x10);
    EXPECT_EQ(FindChip(*file, ChipKind::kAy8910)->flags.ay_flags, 0x10);
    EXPECT_EQ(FindChip(*file, ChipKind::kYm2203)->flags.ay_flags, 0x01);
    EXPECT_EQ(FindChip(*file, ChipKind::kSegaPcm)->flags.sega_pcm_interface, 0x000F8000u);
}

// The byte at 0x7C reads as is up to 0xC0 and as negative above it, with 0xC1 taken as -64 rather
// than -63. The gain is 2 to the power modifier / 32, so 192 gives 64 and -32 gives 0.5.
TEST(VgmFileTest, ReadsVolumeAndLoopFields) {
    struct Case {
        uint8_t raw;
        int32_t modifier;
        float gain;
    };
    const Case cases[] = {{0x00, 0, 1.0f},
                          {0x20, 32, 2.0f},
                          {0xC0, 192, 64.0f},
                          {0xE0, -32, 0.5f},
                          {0xC1, -64, 0.25f}};
    for (const Case& c : cases) {
        // Byte 0x7E is a signed loop base, so 0xFE reads as -2, and 0x7F is the loop modifier. The
        // total and loop lengths in samples sit at 0x18 and 0x20.
        const auto file = VgmBuilder()
                              .Header8(0x7C, c.raw)
                              .Header8(0x7E, 0xFE)
                              .Header8(0x7F, 0x20)
                              .Header32(0x18, 44100)
                              .Header32(0x20, 22050)
                              .Wait(100)
                              .LoopHere()
                              .Wait(100)
                              .Parse();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->volume_modifier, c.modifier) << int(c.raw);
        EXPECT_FLOAT_EQ(file->VolumeGain(), c.gain) << int(c.raw);
        EXPECT_EQ(file->loop_base, -2);
        EXPECT_EQ(file->loop_modifier, 0x20);
        EXPECT_EQ(file->total_samples, 44100u);
        EXPECT_EQ(file->loop_samples, 22050u);
        // The loop mark follows one three-byte wait (0x61 and a 16-bit count), so the absolute
        // offset is the commands' start, 0x100, plus 3.
        EXPECT_EQ(file->loop_offset, 0x100u + 3);
        EXPECT_TRUE(file->Loops());
    }
}

TEST(VgmFileTest, ExtraHeaderGivesSecondChipsTheirClockAndVolume) {
    // Size 12, then the offsets of the clock list (at byte 12) and of the
    // volume list (at byte 18), each counted from its own field.
    std::vector<uint8_t> extra = {12, 0, 0, 0, 8, 0, 0, 0, 10, 0, 0, 0};
    // One clock: the second YM2151 at 4 MHz.
    const std::vector<uint8_t> clocks = {1, 0x03, 0x00, 0x09, 0x3D, 0x00};
    // Three volumes: the second YM2151 relative x2, the OKIM6295 relative
    // x0.5, the first YM2151 absolute (ignored).
    const std::vector<uint8_t> volumes = {3,    0x03, 0x01, 0x00, 0x82, 0x18, 0x00,
                                          0x80, 0x80, 0x03, 0x00, 0x00, 0x01};
    // The clock list fills bytes 12 to 17, so the volume list begins at byte 18, as its offset
    // says.
    extra.insert(extra.end(), clocks.begin(), clocks.end());
    extra.insert(extra.end(), volumes.begin(), volumes.end());
    const auto file = VgmBuilder()
                          .Clock(ChipKind::kYm2151, 0x40000000 | 3579545)
                          .Clock(ChipKind::kOkim6295, 1000000)
                          .ExtraHeader(extra)
                          .Parse();
    ASSERT_TRUE(file);
    // The dual bit gives two YM2151 entries, plus one for the OKIM6295. The first YM2151 keeps its
    // header clock and a scale of 1.0, since its only volume entry is the absolute one.
    ASSERT_EQ(file->chips.size(), 3u);
    EXPECT_EQ(file->chips[0].clock_hz, 3579545u);
    EXPECT_FLOAT_EQ(file->chips[0].volume_scale, 1.0f);
    EXPECT_EQ(file->chips[1].clock_hz, 4000000u);
    EXPECT_FLOAT_EQ(file->chips[1].volume_scale, 2.0f);
    EXPECT_FLOAT_EQ(file->chips[2].volume_scale, 0.5f);

    // Lists pointing past the file are ignored.
    std::vector<uint8_t> broken = extra;
    // Offsets of 0xFFF0 from their fields point far beyond the bytes. The second YM2151 then keeps
    // the header clock it shares with the first.
    broken[4] = 0xF0, broken[5] = 0xFF, broken[8] = 0xF0, broken[9] = 0xFF;
    const auto broken_file =
        VgmBuilder().Clock(ChipKind::kYm2151, 0x40000000 | 3579545).ExtraHeader(broken).Parse();
    ASSERT_TRUE(broken_file);
    EXPECT_EQ(broken_file->chips[1].clock_hz, 3579545u);
}

TEST(VgmFileTest, OldVersionsKeepTheirLayout) {
    // 1.01: data at 0x40, one FM clock for whichever of the YM2413, YM2612 and
    // YM2151 the commands use, and the header past 0x40 ignored.
    VgmBuilder old_file;
    // In this version a zero data offset at 0x34 puts the commands at 0x40, and the clock at 0x10
    // is the shared FM clock.
    old_file.Version(0x101)
        .Header32(0x34, 0)
        .Header32(0x10, 3579545)
        .Clock(ChipKind::kOkim6295, 1000000);
    // Build rather than Parse, so the header bytes from 0x40 on can be overwritten with commands.
    std::vector<uint8_t> bytes = old_file.Build();
    // Commands at 0x40, over the newer header fields: an OPM write, the end.
    const uint8_t commands[] = {0x54, 0x08, 0x00, 0x62, 0x66};
    // The 0x54 write is what sends the shared clock to the YM2151. The OKIM6295 clock now lies in
    // overwritten bytes and yields no chip.
    std::copy(std::begin(commands), std::end(commands), bytes.begin() + 0x40);
    std::string error;
    const auto file = ParseVgmFile(bytes, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->data_offset, 0x40u);
    ASSERT_EQ(file->chips.size(), 1u);
    EXPECT_EQ(file->chips[0].kind, ChipKind::kYm2151);
    EXPECT_EQ(file->chips[0].clock_hz, 3579545u);
}

// The eleven strings follow the tag order: track, game, system and author names, each in English
// then Japanese, then date, ripper and notes. The note's symbol is a UTF-16 surrogate pair and
// must come out as one four-byte UTF-8 character.
TEST(VgmFileTest, ReadsGd3TagsAsUtf8) {
    const auto file =
        VgmBuilder()
            .Tags({u"Stage 1", u"\u30b9\u30c6\u30fc\u30b8\uff11", u"Space Game", u"", u"Arcade",
                   u"", u"Composer", u"\u4f5c\u66f2\u8005", u"1987", u"Ripper", u"Note \U0001F3B5"})
            .Parse();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->tags);
    EXPECT_EQ(file->tags->track_name, "Stage 1");
    EXPECT_EQ(file->tags->track_name_japanese, "\u30b9\u30c6\u30fc\u30b8\uff11");
    EXPECT_EQ(file->tags->game_name, "Space Game");
    EXPECT_EQ(file->tags->system_name, "Arcade");
    EXPECT_EQ(file->tags->author_japanese, "\u4f5c\u66f2\u8005");
    EXPECT_EQ(file->tags->release_date, "1987");
    EXPECT_EQ(file->tags->ripped_by, "Ripper");
    EXPECT_EQ(file->tags->notes, "Note \U0001F3B5");
    // Well-formed tags leave no warning.
    EXPECT_TRUE(file->warnings.empty());
}

TEST(VgmFileTest, LonelySurrogatesBecomeReplacementCharacters) {
    // A high surrogate, then "A", then a low surrogate with nothing before it. The count 3 is in
    // 16-bit units, not bytes.
    const uint8_t units[] = {0x00, 0xD8, 0x41, 0x00, 0x00, 0xDC};
    EXPECT_EQ(Utf16LeToUtf8(units, 3), "\uFFFDA\uFFFD");
}

TEST(VgmFileTest, RefusesBrokenFilesWithAReason) {
    const std::vector<uint8_t> good = VgmBuilder().Wait(10).Build();
    // Copies the good file and writes `value` at `offset` as four bytes, lowest first.
    auto patched = [&](uint32_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // A fixed pattern without a valid header, so the case is the same on every run.
    std::vector<uint8_t> garbage(4096);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 97 + 13);
    // The offset cases put the data past the bytes, among the header fields, or near the top of
    // the 32-bit range, where a sum with any position wraps.
    const Case cases[] = {
        {"empty", {}},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 0x30)},
        {"no mark", patched(0x00, 0x46464952)},
        {"data offset past the end", patched(0x34, 0x7FFFFFF0)},
        {"data offset inside the header", patched(0x34, 0x04)},
        {"data offset overflowing", patched(0x34, 0xFFFFFFF0)},
        {"garbage", garbage},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseVgmFile(c.bytes, error)) << c.name;
        // A refusal must come with a reason that is not empty.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// These faults leave the file readable: only the bad part is dropped, with a warning.
TEST(VgmFileTest, ReadsPastBadTagsAndLoopsWithAWarning) {
    const std::vector<uint8_t> good = VgmBuilder().Wait(10).Tags({u"Title"}).Build();
    struct Case {
        const char* name;
        uint32_t offset;
        uint32_t value;
    };
    // Offset 0x14 holds the tag offset, 0x1C the loop offset and 0x04 the end-of-file offset.
    const Case cases[] = {
        {"tags past the end", 0x14, 0x7FFFFFFF},     {"tags without their mark", 0x14, 0x40},
        {"loop past the end", 0x1C, 0x10000},        {"loop before the data", 0x1C, 0x10},
        {"end of file past the end", 0x04, 0x10000},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
        std::string error;
        const auto file = ParseVgmFile(bytes, error);
        ASSERT_TRUE(file) << c.name << ": " << error;
        EXPECT_FALSE(file->warnings.empty()) << c.name;
        // No case may keep a loop, and the data end is held within the byte count.
        EXPECT_FALSE(file->Loops()) << c.name;
        EXPECT_LE(file->data_end, file->bytes.size()) << c.name;
    }
    // A tag block whose length runs past the file is read as far as it goes.
    std::vector<uint8_t> bytes = good;
    // The last four bytes are the "e" of "Title" and its terminator, two UTF-16 bytes each, so the
    // tag block now claims more than the file holds.
    bytes.resize(bytes.size() - 4);
    std::string error;
    const auto file = ParseVgmFile(bytes, error);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->tags);
    EXPECT_EQ(file->tags->track_name, "Titl");  // what is left of "Title"
}

TEST(VgmPlayabilityTest, NamesTheChipsArcSndLacks) {
    // An SN76489 with both high bits set is the T6W28. The expected order differs from the order
    // of the Clock calls, so the check also fixes the order of the list.
    const auto file = VgmBuilder()
                          .Clock(ChipKind::kQsound, 4000000)
                          .Clock(ChipKind::kC140, 0x40000000 | 21390)
                          .Clock(ChipKind::kSn76489, 0xC0000000 | 3072000)  // T6W28
                          .Parse();
    ASSERT_TRUE(file);
    const VgmPlayability playability = CheckVgmPlayability(*file);
    EXPECT_FALSE(playability.CanPlay());
    EXPECT_EQ(playability.missing_chips, (std::vector<std::string>{"T6W28", "C140", "QSound"}));
}

}  // namespace
}  // namespace arcsnd::vgm
