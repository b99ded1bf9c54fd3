// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "pack/gzip_inflate.h"
#include "pack/hardware_text.h"
#include "pack/music_format.h"
#include "vgm_fixture.h"

namespace arcsnd {
namespace {

TEST(MusicFormatTest, KnowsFormatsByExtensionIgnoringCase) {
    const struct {
        const char* name;
        std::optional<MusicFormat> format;
    } cases[] = {
        {"01 Title.vgm", MusicFormat::Vgm},  {"02 GREEN HILL.VGZ", MusicFormat::Vgm},
        {"song.gym", MusicFormat::Gym},      {"Mega Man 2.nsf", MusicFormat::Nsf},
        {"game.NSFE", MusicFormat::Nsfe},    {"a.spc", MusicFormat::Spc},
        {"a.gbs", MusicFormat::Gbs},         {"a.hes", MusicFormat::Hes},
        {"a.kss", MusicFormat::Kss},         {"a.ay", MusicFormat::Ay},
        {"a.sap", MusicFormat::Sap},         {"readme.txt", std::nullopt},
        {"list.m3u", std::nullopt},          {"vgm", std::nullopt},
        {"folder.vgm/readme", std::nullopt}, {"a.vgm.txt", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MusicFormatFromFileName(c.name), c.format) << c.name;
}

TEST(MusicFormatTest, SystemNamesComeFromTheFileWhereItTells) {
    EXPECT_EQ(SystemNameOf(MusicFormat::Vgm, SampleMegaDriveVgm(false)), "Sega Mega Drive");
    const auto sms = VgmBuilder().Clock(0x0C, VgmBuilder::kSn76489Hz).Wait(100).Build();
    EXPECT_EQ(SystemNameOf(MusicFormat::Vgm, sms), "Sega Master System");
    EXPECT_EQ(SystemNameOf(MusicFormat::Nsf), "Nintendo Entertainment System");
    std::vector<uint8_t> kss(0x20, 0);
    EXPECT_EQ(SystemNameOf(MusicFormat::Kss, kss), "MSX");
    kss[0x0F] = 0x02;
    EXPECT_EQ(SystemNameOf(MusicFormat::Kss, kss), "Sega Master System");
    EXPECT_TRUE(HoldsSeveralTracks(MusicFormat::Nsf));
    EXPECT_FALSE(HoldsSeveralTracks(MusicFormat::Vgm));
    EXPECT_FALSE(HoldsSeveralTracks(MusicFormat::Spc));
}

TEST(SoundHardwareTextTest, NamesTheChipsTheFileDrives) {
    std::vector<uint8_t> nsf(0x80, 0);
    const auto nsf_with = [&](uint8_t bits) {
        nsf[0x7B] = bits;
        return SoundHardwareText(MusicFormat::Nsf, nsf);
    };
    EXPECT_EQ(nsf_with(0x00), "2A03");
    EXPECT_EQ(nsf_with(0x01), "2A03, VRC6");
    EXPECT_EQ(nsf_with(0x24), "2A03, FDS, Sunsoft 5B");

    // NSFE: an "auth" chunk, then INFO with the expansion byte at 7.
    std::vector<uint8_t> nsfe = {'N', 'S', 'F', 'E', 2, 0, 0, 0,    'a', 'u', 't',
                                 'h', 'x', 0,   10,  0, 0, 0, 'I',  'N', 'F', 'O',
                                 0,   0,   0,   0,   0, 0, 0, 0x10, 5,   0};
    EXPECT_EQ(SoundHardwareText(MusicFormat::Nsfe, nsfe), "2A03, Namco 163");
    nsfe.resize(20);  // cut inside INFO
    EXPECT_EQ(SoundHardwareText(MusicFormat::Nsfe, nsfe), "2A03");

    EXPECT_EQ(SoundHardwareText(MusicFormat::Vgm, SampleMegaDriveVgm(false)), "YM2612, SN76489");
    EXPECT_EQ(SoundHardwareText(MusicFormat::Vgm, std::vector<uint8_t>{1, 2, 3}), "");
    EXPECT_EQ(SoundHardwareText(MusicFormat::Spc, {}), "SPC700, S-DSP");

    std::vector<uint8_t> kss(0x20, 0);
    kss[0x0F] = 0x09;
    EXPECT_EQ(SoundHardwareText(MusicFormat::Kss, kss), "AY-3-8910, SCC, YM2413, Y8950");
    kss[0x0F] = 0x03;
    EXPECT_EQ(SoundHardwareText(MusicFormat::Kss, kss), "SN76489, YM2413");

    const std::string sap = "SAP\r\nAUTHOR \"x\"\r\nSTEREO\r\nTYPE B\r\n\xFF\xFF";
    EXPECT_EQ(SoundHardwareText(MusicFormat::Sap,
                                {reinterpret_cast<const uint8_t*>(sap.data()), sap.size()}),
              "POKEY x2");
}

TEST(GzipInflateTest, UnpacksGzipAndPassesOtherBytesThrough) {
    const auto vgm = SampleMegaDriveVgm(false);
    std::string error;
    EXPECT_EQ(InflateIfGzip(GzipBytes(vgm), &error), vgm);
    EXPECT_EQ(InflateIfGzip(vgm, &error), vgm);
    EXPECT_EQ(InflateIfGzip({}, &error), std::vector<uint8_t>{});
}

TEST(GzipInflateTest, DamagedCutOrOversizedDataIsAnError) {
    auto packed = GzipBytes(std::vector<uint8_t>(200000, 7));
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        size_t max_bytes;
    };
    std::vector<uint8_t> damaged = packed;
    damaged[12] ^= 0xFF;
    damaged[13] ^= 0xFF;
    const Case cases[] = {
        {"cut", {packed.begin(), packed.begin() + packed.size() / 2}, kMaxInflatedBytes},
        {"damaged", damaged, kMaxInflatedBytes},
        {"magic only", {0x1F, 0x8B}, kMaxInflatedBytes},
        {"bomb", packed, 65536},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InflateIfGzip(c.data, &error, c.max_bytes)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Exactly at the bound still unpacks.
    EXPECT_TRUE(InflateIfGzip(packed, nullptr, 200000));
}

}  // namespace
}  // namespace arcsnd
