// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/okim6295.h"

#include <gtest/gtest.h>

#include "adpcm_reference.h"
#include "psg_pcm_test_support.h"

namespace arcsnd::chips {
namespace {

using testing::DecodeDocumentedAdpcm;
using testing::LeftChannel;
using testing::PseudoRandomBytes;
using testing::RenderFrames;

constexpr int kRomType = 0x8B;
constexpr std::array<int, 8> kOkiMoves = {-1, -1, -1, -1, 2, 4, 6, 8};

// A sample ROM with a phrase table entry for each given phrase.
class OkiRom {
public:
    explicit OkiRom(size_t size) : bytes_(size, 0) {}

    void AddPhrase(int phrase, uint32_t start, const std::vector<uint8_t>& data) {
        const uint32_t end = start + static_cast<uint32_t>(data.size()) - 1;
        uint8_t* entry = &bytes_[phrase * 8];
        entry[0] = static_cast<uint8_t>(start >> 16);
        entry[1] = static_cast<uint8_t>(start >> 8);
        entry[2] = static_cast<uint8_t>(start);
        entry[3] = static_cast<uint8_t>(end >> 16);
        entry[4] = static_cast<uint8_t>(end >> 8);
        entry[5] = static_cast<uint8_t>(end);
        std::copy(data.begin(), data.end(), bytes_.begin() + start);
    }
    void LoadInto(Okim6295& chip, uint32_t offset = 0) const {
        chip.WriteMemory(kRomType, static_cast<uint32_t>(offset + bytes_.size()), offset,
                         bytes_.data(), bytes_.size());
    }

private:
    std::vector<uint8_t> bytes_;
};

void Play(Okim6295& chip, int phrase, int voice_bits, int attenuation) {
    chip.Write(0, 0x00, 0x80 | phrase);
    chip.Write(0, 0x00, (voice_bits << 4) | attenuation);
}

TEST(Okim6295Test, SampleRateFollowsPinSeven) {
    EXPECT_DOUBLE_EQ(Okim6295({.clock_hz = 1056000, .pin7_high = true}).SampleRate(), 8000.0);
    EXPECT_DOUBLE_EQ(Okim6295({.clock_hz = 1056000, .pin7_high = false}).SampleRate(), 6400.0);
}

// The first values worked by hand from the data sheet: nibbles 7, 7, 7 then
// F give 30, 93, 229 and -64; at 0 dB the core scales 12 bits by 4.
TEST(Okim6295Test, FirstSamplesMatchTheDataSheetWorkedByHand) {
    OkiRom rom(0x1000);
    rom.AddPhrase(1, 0x400, {0x77, 0x7F});
    Okim6295 chip({});
    rom.LoadInto(chip);
    Play(chip, 1, 0b0001, 0);
    const auto samples = LeftChannel(RenderFrames(chip, 6));
    EXPECT_EQ(samples, (std::vector<int32_t>{120, 372, 916, -256, 0, 0}));
}

TEST(Okim6295Test, LongPhraseMatchesTheDocumentedDecoderSampleForSample) {
    const auto data = PseudoRandomBytes(20000, 7);
    OkiRom rom(0x6000);
    rom.AddPhrase(5, 0x400, data);
    Okim6295 chip({});
    rom.LoadInto(chip);
    Play(chip, 5, 0b0100, 0);
    const auto samples = LeftChannel(RenderFrames(chip, 2 * data.size() + 10));
    const auto expected = DecodeDocumentedAdpcm(data, kOkiMoves);
    size_t mismatches = 0;
    for (size_t index = 0; index < expected.size(); ++index) {
        mismatches += samples[index] != expected[index] * 4;
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(samples[expected.size()], 0) << "the voice stops after its end address";
}

TEST(Okim6295Test, AttenuationCodesFollowTheDataSheet) {
    struct Case {
        int code;
        double gain;
    };
    for (const Case& c :
         {Case{1, 0.692}, Case{2, 0.501}, Case{4, 0.251}, Case{8, 0.063}, Case{12, 0.0}}) {
        OkiRom rom(0x1000);
        rom.AddPhrase(1, 0x400, std::vector<uint8_t>(64, 0x77));
        Okim6295 chip({});
        rom.LoadInto(chip);
        Play(chip, 1, 0b0001, c.code);
        const auto samples = LeftChannel(RenderFrames(chip, 20));
        EXPECT_NEAR(samples[19], 2047 * 4 * c.gain, 2047 * 4 * 0.01) << "code " << c.code;
    }
}

TEST(Okim6295Test, BusyVoiceIgnoresANewPhraseAndStopCommandSilencesIt) {
    OkiRom rom(0x1000);
    rom.AddPhrase(1, 0x400, std::vector<uint8_t>(200, 0x77));  // rises to the top
    rom.AddPhrase(2, 0x600, std::vector<uint8_t>(200, 0xFF));  // falls to the bottom
    Okim6295 chip({});
    rom.LoadInto(chip);
    Play(chip, 1, 0b0010, 0);
    RenderFrames(chip, 10);
    Play(chip, 2, 0b0010, 0);
    EXPECT_GT(LeftChannel(RenderFrames(chip, 10)).back(), 0);
    chip.Write(0, 0x00, 0x08 << 1);  // stop voice 2
    EXPECT_EQ(LeftChannel(RenderFrames(chip, 10)).back(), 0);
    Play(chip, 2, 0b0010, 0);
    EXPECT_LT(LeftChannel(RenderFrames(chip, 10)).back(), 0);
}

TEST(Okim6295Test, PinSevenWrittenLowPlaysThePhraseSlower) {
    OkiRom rom(0x1000);
    rom.AddPhrase(1, 0x400, std::vector<uint8_t>(400, 0x77));  // 800 samples
    Okim6295 chip({.clock_hz = 1056000, .pin7_high = true});
    rom.LoadInto(chip);
    chip.Write(0, 0x0C, 0);
    Play(chip, 1, 0b0001, 0);
    const auto samples = LeftChannel(RenderFrames(chip, 1200));
    const auto sounding =
        std::count_if(samples.begin(), samples.end(), [](int32_t sample) { return sample != 0; });
    EXPECT_NEAR(sounding, 800 * 165 / 132, 2);
}

// The bank register moves the whole 256 KiB window, phrase table included;
// the NMK112 maps each 64 KiB quarter on its own.
TEST(Okim6295Test, BankRegistersSelectTheRomWindow) {
    OkiRom upper_rom(0x40000);
    upper_rom.AddPhrase(1, 0x400, std::vector<uint8_t>(64, 0xFF));
    {
        Okim6295 chip({});
        upper_rom.LoadInto(chip, 0x40000);
        chip.Write(0, 0x0F, 1);
        Play(chip, 1, 0b0001, 0);
        EXPECT_LT(LeftChannel(RenderFrames(chip, 20)).back(), 0);
    }
    {
        Okim6295 chip({});
        upper_rom.LoadInto(chip, 0x40000);
        chip.Write(0, 0x0E, 1);
        chip.Write(0, 0x10, 4);  // addresses 0x00000-0x0FFFF read ROM 0x40000-0x4FFFF
        Play(chip, 1, 0b0001, 0);
        EXPECT_LT(LeftChannel(RenderFrames(chip, 20)).back(), 0);
    }
}

TEST(Okim6295Test, DataBlocksPastTheAddressableRangeAreCut) {
    Okim6295 chip({});
    const std::vector<uint8_t> block(16, 0x77);
    chip.WriteMemory(kRomType, 0xFFFFFFFF, 0xFFFFFFF0, block.data(), block.size());
    chip.WriteMemory(kRomType, 0xFFFFFFFF, 0, block.data(), block.size());
    chip.WriteMemory(0x80, 0x100, 0, block.data(), block.size());  // another chip's type
    Play(chip, 1, 0b0001, 0);
    RenderFrames(chip, 100);
}

TEST(Okim6295Test, MutedVoiceIsSilent) {
    OkiRom rom(0x1000);
    rom.AddPhrase(1, 0x400, std::vector<uint8_t>(64, 0x77));
    Okim6295 chip({});
    rom.LoadInto(chip);
    chip.SetVoiceMuted(3, true);
    Play(chip, 1, 0b1000, 0);
    EXPECT_EQ(LeftChannel(RenderFrames(chip, 20)).back(), 0);
    EXPECT_EQ(chip.VoiceName(3), "ADPCM 4");
}

}  // namespace
}  // namespace arcsnd::chips
