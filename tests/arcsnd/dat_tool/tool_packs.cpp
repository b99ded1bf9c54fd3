// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_packs.h"

#include "vgm_fixture.h"

namespace {

constexpr uint32_t kRate = 44100;

}  // namespace

// A VGM of `seconds` of one SN76489 tone beside a YM2612, looping over its
// second half when asked, tagged in English and Japanese.
std::vector<uint8_t> TaggedVgm(const SongTags& tags, bool loops, double seconds) {
    VgmBuilder vgm;
    vgm.Clock(0x0C, VgmBuilder::kSn76489Hz).Clock(0x2C, VgmBuilder::kYm2612Hz);
    vgm.SnTone(0, 440.0, 2).Wait(static_cast<uint32_t>(seconds * kRate / 2));
    if (loops) vgm.LoopHere();
    vgm.SnTone(0, 660.0, 2).Wait(static_cast<uint32_t>(seconds * kRate / 2));
    vgm.Gd3({tags.title, tags.title_japanese, tags.game, tags.game_japanese, "Sega Mega Drive", "",
             "Someone", "", "1991/06/23", "a ripper", ""});
    return vgm.Build();
}

// A log for a chip that nothing in ArcSnd plays, beside one it does.
std::vector<uint8_t> QsoundVgm() {
    VgmBuilder vgm;
    vgm.Clock(0x30, 3579545).Clock(0xB4, 4000000).Wait(kRate);
    return vgm.Build();
}

// A CP System rip: YM2151 and OKIM6295, a 1 s intro and a 1 s loop, tagged.
std::vector<uint8_t> ArcadeVgm(const std::string& title) {
    VgmBuilder vgm;
    vgm.Clock(0x30, 3579545).Clock(0x98, 1000000);
    vgm.Raw({0x54, 0x20, 0xC7, 0x54, 0x28, 0x4A, 0x54, 0x08, 0x78}).Wait(kRate);
    vgm.LoopHere().Raw({0x54, 0x28, 0x5A}).Wait(kRate);
    vgm.Gd3({title, "", "Street Test", "", "CP System", "", "Someone", "", "1991", "", ""});
    return vgm.Build();
}

// An NSF of `songs` silent tracks (init and play return at once), named in
// its header as NES rips are.
std::vector<uint8_t> SilentNsf(uint8_t songs) {
    std::vector<uint8_t> nsf(0x80, 0);
    const std::string magic = "NESM\x1A";
    std::copy(magic.begin(), magic.end(), nsf.begin());
    nsf[0x05] = 1;      // version
    nsf[0x06] = songs;  // total
    nsf[0x07] = 1;      // first song
    auto put16 = [&](size_t at, uint16_t value) {
        nsf[at] = static_cast<uint8_t>(value);
        nsf[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    put16(0x08, 0x8000);  // load
    put16(0x0A, 0x8000);  // init
    put16(0x0C, 0x8001);  // play
    auto put_text = [&](size_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), nsf.begin() + static_cast<long>(at));
    };
    put_text(0x0E, "Robot Hero 2");
    put_text(0x2E, "Someone");
    put_text(0x4E, "1988 Capcom");
    put16(0x6E, 16639);   // NTSC play rate in microseconds
    nsf.push_back(0x60);  // RTS
    nsf.push_back(0x60);
    return nsf;
}

std::vector<ZipMember> TwoSongPack() {
    return {
        {"01 Start.vgm", TaggedVgm({"Start", "スタート"}, false)},
        {"02 Zone.vgz", GzipBytes(TaggedVgm({"Zone <1>", "ゾーン"}, true))},
        // The playlist puts the second file first.
        {"playlist.m3u", TextBytes("02 Zone.vgz\r\n01 Start.vgm\r\n")},
        {"info.txt", TextBytes("ripped by someone\r\n")},
    };
}
