// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym3812.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "chips/opl_operator.h"
#include "opl_test_signal.h"

namespace arcsnd::chips {
namespace {

using opl_test::DbOf;
using opl_test::FirstWindowWhere;
using opl_test::MeasureFrequencyHz;
using opl_test::PeakOf;
using opl_test::RenderMono;

// Checks the Ym3812 against documented behaviour through register writes. PlayCarrier sets up a
// channel whose modulator stays silent, so the carrier plays alone, and each test renders mono
// samples and measures them. The tests cover pitch, envelope times, key scale level, waveforms,
// modulation, release and reset, tremolo and vibrato depth, the rhythm-mode drums, per-voice
// muting and the CSM timer. Envelope cases pick tones whose period divides evenly into samples, so
// a one-period window shows the envelope's level. Tests compared with the data sheet's tables run
// at kTableClockHz, and the rest run at the NTSC clock.
constexpr double kNtscClockHz = 3579545.0;
// The clock the data sheet's envelope tables are given for (50 kHz output).
constexpr double kTableClockHz = 3600000.0;

// Channel 0 maps to slot 0, channel 4 to 1 x 8 + 1 = 9 and channel 8 to 18; the carrier is always
// the slot three above.
int ModulatorOffset(int channel) { return (channel / 3) * 8 + channel % 3; }

struct CarrierSettings {
    int flags = 0x21;  // EG-TYP sustained, MULT 1
    int attack_decay = 0xf0;
    int sustain_release = 0x0f;
};

// A voice whose modulator never sounds (AR 0), so the carrier plays alone.
void PlayCarrier(Ym3812& chip, int channel, int fnum, int block, CarrierSettings carrier = {}) {
    // Writes both operators and the connection register first and the key-on last, so the note
    // starts with every setting in place. fnum 0x244 at block 4 writes 0x44 and then 0x20 | 0x10 |
    // 0x02 = 0x32.
    const int modulator = ModulatorOffset(channel);
    chip.Write(0, 0x20 + modulator, 0x01);
    chip.Write(0, 0x40 + modulator, 0x3f);
    chip.Write(0, 0x60 + modulator, 0x00);
    chip.Write(0, 0x80 + modulator, 0x0f);
    chip.Write(0, 0x20 + modulator + 3, carrier.flags);
    chip.Write(0, 0x40 + modulator + 3, 0x00);
    chip.Write(0, 0x60 + modulator + 3, carrier.attack_decay);
    chip.Write(0, 0x80 + modulator + 3, carrier.sustain_release);
    chip.Write(0, 0xc0 + channel, 0x00);
    chip.Write(0, 0xa0 + channel, fnum & 0xff);
    chip.Write(0, 0xb0 + channel, 0x20 | (block << 2) | (fnum >> 8));
}

TEST(Ym3812Test, PitchFollowsTheFnumberAndBlockFormula) {
    struct Case {
        int fnum;
        int block;
        int mult;
        double multiple;
    };
    const Case cases[] = {
        {0x244, 4, 1, 1.0}, {0x2b0, 4, 1, 1.0}, {0x16b, 5, 1, 1.0},   {0x345, 0, 1, 1.0},
        {0x1ca, 1, 1, 1.0}, {0x287, 2, 1, 1.0}, {0x204, 3, 1, 1.0},   {0x3ff, 6, 1, 1.0},
        {0x100, 7, 1, 1.0}, {0x244, 4, 0, 0.5}, {0x244, 2, 15, 15.0}, {0x200, 3, 11, 10.0},
    };
    for (const Case& c : cases) {
        Ym3812 chip(kNtscClockHz);
        // Flags without 0x01 replace MULT with the case's value.
        PlayCarrier(chip, 0, c.fnum, c.block, {.flags = 0x20 | c.mult});
        // fnum x rate x 2^block / 2^20 times the multiple the case gives for its MULT, such as 0.5
        // for MULT 0 and 10 for MULT 11.
        const double expected =
            c.fnum * chip.SampleRate() * std::exp2(c.block) / 1048576.0 * c.multiple;
        const double measured = MeasureFrequencyHz(RenderMono(chip, 49716), chip.SampleRate());
        EXPECT_NEAR(measured / expected, 1.0, 0.005)
            << "fnum " << c.fnum << " block " << c.block << " mult " << c.mult;
    }
}

// Envelope fixtures: a tone whose samples land on the sine's crest, so that
// each window of one period shows the envelope's level exactly.
struct EnvelopeCase {
    int rate;  // AR or DR
    bool key_scale_rate;
    int block;
    int fnum;
    int key_code;  // block * 2 + F-number bit 9, as the data sheet defines it
};

const EnvelopeCase kEnvelopeCases[] = {
    {2, false, 1, 512, 3},   // effective rate 8
    {3, true, 6, 256, 12},   // 24
    {2, true, 6, 512, 13},   // 21
    {3, true, 7, 256, 14},   // 26
    {6, false, 7, 512, 15},  // 27
    {8, false, 7, 512, 15},  // 35
};

int EffectiveRate(const EnvelopeCase& c) {
    return std::min(63, 4 * c.rate + (c.key_scale_rate ? c.key_code : c.key_code >> 2));
}

size_t PeriodOf(const EnvelopeCase& c) {
    // Samples per cycle: 1048576 / (512 << 7) = 16 and 1048576 / (256 << 6) = 64; every case
    // divides evenly.
    return static_cast<size_t>(1048576 / (c.fnum << c.block));
}

TEST(Ym3812Test, AttackTimesFollowTheDocumentedTable) {
    for (const EnvelopeCase& c : kEnvelopeCases) {
        Ym3812 chip(kTableClockHz);
        // At the table clock the output runs at 50 kHz, so each millisecond is 50 samples.
        const double expected = opl::OplAttackTimeMs(EffectiveRate(c)) * 50.0;
        PlayCarrier(chip, 0, c.fnum, c.block,
                    {.flags = 0x21 | (c.key_scale_rate ? 0x10 : 0), .attack_decay = c.rate << 4});
        // 30% extra leaves the final period at full level to serve as the target.
        const auto samples = RenderMono(chip, static_cast<size_t>(expected * 1.3));
        const size_t period = PeriodOf(c);
        const int32_t full = PeakOf(samples, samples.size() - period, samples.size());
        const size_t reached =
            FirstWindowWhere(samples, period, [&](int32_t peak) { return peak >= full; });
        EXPECT_NEAR(reached / expected, 1.0, 0.05) << "rate " << EffectiveRate(c);
    }
}

TEST(Ym3812Test, DecayTimesFollowTheDocumentedTable) {
    for (const EnvelopeCase& c : kEnvelopeCases) {
        Ym3812 chip(kTableClockHz);
        // 36 of the table's 96 dB.
        const double expected = opl::OplDecayTimeMs(EffectiveRate(c)) * 50.0 * 36.0 / 96.0;
        // Attack nibble 15 with the case's rate as decay; the attack test's rate << 4 shows which
        // nibble is which.
        PlayCarrier(chip, 0, c.fnum, c.block,
                    {.flags = 0x21 | (c.key_scale_rate ? 0x10 : 0),
                     .attack_decay = 0xf0 | c.rate,
                     .sustain_release = 0xff});
        const auto samples = RenderMono(chip, static_cast<size_t>(expected * 1.3));
        const size_t period = PeriodOf(c);
        // Reference peak from the first period, before the decay has gone far.
        const double full = PeakOf(samples, 0, period);
        const size_t reached = FirstWindowWhere(
            samples, period, [&](int32_t peak) { return DbOf(peak / full) <= -36.0; });
        EXPECT_NEAR(reached / expected, 1.0, 0.05) << "rate " << EffectiveRate(c);
    }
}

TEST(Ym3812Test, SingleVoicePeaksNearFullScale) {
    Ym3812 chip(kNtscClockHz);
    PlayCarrier(chip, 0, 0x244, 4);
    const int32_t peak = PeakOf(RenderMono(chip, 4000), 0, 4000);
    EXPECT_GT(peak, 7800);
    // The peak must sit within about 0.43 dB of 8192 (7800 / 8192).
    EXPECT_LE(peak, 8192);
}

TEST(Ym3812Test, KeyScaleLevelFollowsTheDocumentedTable) {
    struct Case {
        int ksl_bits;  // register 0x40 bits 7-6
        int fnum;
        int block;
        double attenuation_db;
    };
    // 21 dB at the top of block 7 for 3 dB an octave, 3 dB less each block lower.
    const Case cases[] = {
        {1, 0x3c0, 7, 21.0}, {2, 0x3c0, 7, 10.5}, {3, 0x3c0, 7, 42.0},
        {1, 0x3c0, 4, 12.0}, {1, 0x3c0, 0, 0.0},  {1, 0x100, 5, 9.0},
    };
    for (const Case& c : cases) {
        // Renders the same tone with the given KSL bits on register 0x43, slot 3, which is channel
        // 0's carrier, and returns the peak in dB.
        auto peak_db = [&](int ksl_bits) {
            Ym3812 chip(kNtscClockHz);
            PlayCarrier(chip, 0, c.fnum, c.block);
            chip.Write(0, 0x43, ksl_bits << 6);
            const auto samples = RenderMono(chip, 20000);
            return DbOf(PeakOf(samples, 0, samples.size()));
        };
        // The drop from no KSL to the case's bits; at block 7, bits 2 give half of bits 1's 21 dB
        // and bits 3 give double.
        EXPECT_NEAR(peak_db(0) - peak_db(c.ksl_bits), c.attenuation_db, 0.3)
            << "KSL " << c.ksl_bits << " fnum " << c.fnum << " block " << c.block;
    }
}

TEST(Ym3812Test, WaveformSelectShapesTheCarrier) {
    struct Case {
        OplModel model;
        bool enable;
        int waveform;
        bool negative;         // any sample below zero
        double zero_fraction;  // share of exactly silent samples
    };
    const Case cases[] = {
        {OplModel::kYm3812, false, 1, true, 0.0},  // select off: all sine
        {OplModel::kYm3812, true, 0, true, 0.0},
        {OplModel::kYm3812, true, 1, false, 0.5},  // half sine
        {OplModel::kYm3812, true, 2, false, 0.0},  // absolute sine
        {OplModel::kYm3812, true, 3, false, 0.5},  // quarter pulses
        {OplModel::kYm3526, true, 3, true, 0.0},   // no waveform select at all
    };
    for (const Case& c : cases) {
        Ym3812 chip(kNtscClockHz, c.model);
        // Bit 0x20 of register 0x01 gates the waveform written to slot 3 at 0xe3; with it clear,
        // the first case must still give a full sine.
        chip.Write(0, 0x01, c.enable ? 0x20 : 0x00);
        chip.Write(0, 0xe3, c.waveform);
        PlayCarrier(chip, 0, 0x244, 4);
        const auto samples = RenderMono(chip, 20000);
        int negative = 0;
        int zero = 0;
        // Counts negative and exactly-zero samples; a fraction near 0.5 means half of each cycle
        // is silent.
        for (int32_t s : samples) {
            negative += s < 0;
            zero += s == 0;
        }
        EXPECT_EQ(negative > 0, c.negative) << "waveform " << c.waveform;
        EXPECT_NEAR(static_cast<double>(zero) / samples.size(), c.zero_fraction, 0.03)
            << "waveform " << c.waveform;
    }
}

TEST(Ym3812Test, ModulationAndFeedbackKeepThePeriod) {
    // fnum 512 at block 7 is a tone of exactly 16 samples.
    for (const int feedback : {0, 7}) {
        Ym3812 chip(kNtscClockHz);
        PlayCarrier(chip, 0, 512, 7);
        const auto plain = RenderMono(chip, 64);
        // The modulator, slot 0, goes to full level with the fastest attack so it now modulates
        // the carrier.
        chip.Write(0, 0x40, 0x00);  // modulator at full level
        chip.Write(0, 0x60, 0xf0);
        chip.Write(0, 0xc0, feedback << 1);
        // Keying off and on again with fnum 512 (0x02 in the high bits) at block 7 restarts both
        // operators with the new settings.
        chip.Write(0, 0xb0, 0x00);
        chip.Write(0, 0xb0, 0x20 | (7 << 2) | 2);
        const auto modulated = RenderMono(chip, 4096);
        // Modulation must change the first 64 samples compared with the plain tone.
        EXPECT_NE(std::vector<int32_t>(modulated.begin(), modulated.begin() + 64), plain);
        if (feedback == 0) {
            // Without feedback, every sample from 2048 on must equal the one 16 later, so the
            // 16-sample period holds; feedback 7 is only checked for changing the output.
            for (size_t i = 2048; i + 16 < modulated.size(); ++i) {
                ASSERT_EQ(modulated[i], modulated[i + 16]) << "sample " << i;
            }
        }
    }
}

TEST(Ym3812Test, KeyOffReleasesAndResetSilences) {
    Ym3812 chip(kNtscClockHz);
    // With release 0x0c, the note must die within 10000 samples of key-off for the check below.
    PlayCarrier(chip, 0, 0x244, 4, {.sustain_release = 0x0c});
    EXPECT_GT(PeakOf(RenderMono(chip, 2000), 0, 2000), 7000);
    chip.Write(0, 0xb0, 0x12);  // key off
    const auto released = RenderMono(chip, 20000);
    // Only the second half of the release render must be silent, leaving room for the release to
    // run out.
    EXPECT_EQ(PeakOf(released, 10000, 20000), 0);

    PlayCarrier(chip, 1, 0x244, 4);
    RenderMono(chip, 100);
    // Reset must silence channel 1's note, which is still sounding.
    chip.Reset();
    EXPECT_EQ(PeakOf(RenderMono(chip, 2000), 0, 2000), 0);
}

TEST(Ym3812Test, TremoloDepthFollowsTheDepthBit) {
    for (const bool deep : {false, true}) {
        Ym3812 chip(kNtscClockHz);
        chip.Write(0, 0xbd, deep ? 0x80 : 0x00);
        // Flags 0xa1 add bit 0x80 to the default 0x21 on the carrier, and bit 0x80 of 0xbd picks
        // the deeper setting.
        PlayCarrier(chip, 0, 512, 7, {.flags = 0xa1});
        const auto samples = RenderMono(chip, 20000);  // > one 3.7 Hz cycle
        int32_t loudest = 0;
        int32_t quietest = INT32_MAX;
        // The peak of each 16-sample window, one period of fnum 512 at block 7, traces the level;
        // loudest over quietest in dB is the depth, about 1 dB shallow and 4.8 dB deep.
        for (size_t begin = 0; begin + 16 <= samples.size(); begin += 16) {
            const int32_t peak = PeakOf(samples, begin, begin + 16);
            loudest = std::max(loudest, peak);
            quietest = std::min(quietest, peak);
        }
        EXPECT_NEAR(DbOf(static_cast<double>(loudest) / quietest), deep ? 4.8 : 1.0, 0.4);
    }
}

TEST(Ym3812Test, VibratoDepthFollowsTheDepthBit) {
    for (const bool deep : {false, true}) {
        Ym3812 chip(kNtscClockHz);
        chip.Write(0, 0xbd, deep ? 0x40 : 0x00);
        // fnum 0x200 at block 6 is a 32-sample period; flags 0x61 add bit 0x40 to the default.
        PlayCarrier(chip, 0, 0x200, 6, {.flags = 0x61});
        const auto samples = RenderMono(chip, 16000);
        // Frequency in windows of 1/16 of the 6.4 Hz cycle.
        double lowest = 1e9;
        double highest = 0;
        for (size_t begin = 0; begin + 480 <= samples.size(); begin += 480) {
            const std::vector<int32_t> window(samples.begin() + begin,
                                              samples.begin() + begin + 480);
            const double hz = MeasureFrequencyHz(window, chip.SampleRate());
            lowest = std::min(lowest, hz);
            highest = std::max(highest, hz);
        }
        // The spread between the highest and lowest window frequency in cents: about 14 shallow
        // and 28 deep.
        const double cents = 1200.0 * std::log2(highest / lowest);
        EXPECT_NEAR(cents, deep ? 28.0 : 14.0, deep ? 5.0 : 3.0);
    }
}

// The drums' operator slots in rhythm mode, with settings that make each sound.
void SetUpDrums(Ym3812& chip) {
    // Slots 0x10 to 0x15 are the operators of channels 6 to 8 by ModulatorOffset: 16, 17 and 18,
    // and each one plus three.
    for (int offset : {0x10, 0x11, 0x12, 0x13, 0x14, 0x15}) {
        chip.Write(0, 0x20 + offset, 0x01);
        chip.Write(0, 0x40 + offset, 0x00);
        chip.Write(0, 0x60 + offset, 0xf4);
        chip.Write(0, 0x80 + offset, 0x24);
    }
    // Channels 6 to 8 get fnum 0x150 at block 2 with the key bit clear, so only the rhythm
    // register at 0xbd keys them.
    for (int channel = 6; channel < 9; ++channel) {
        chip.Write(0, 0xa0 + channel, 0x50);
        chip.Write(0, 0xb0 + channel, 0x09);
        chip.Write(0, 0xc0 + channel, 0x00);
    }
}

TEST(Ym3812Test, EachDrumSoundsOnItsOwnVoiceAndMutes) {
    struct Case {
        int key_bit;
        const char* name;
    };
    const Case cases[] = {{0x10, "Bass drum"},
                          {0x08, "Snare drum"},
                          {0x04, "Tom"},
                          {0x02, "Top cymbal"},
                          {0x01, "Hi-hat"}};
    for (const Case& c : cases) {
        Ym3812 chip(kNtscClockHz);
        SetUpDrums(chip);
        int voice = -1;
        for (int v = 0; v < chip.VoiceCount(); ++v) {
            // The voice is found by name and must sit past the nine FM voices.
            if (chip.VoiceName(v) == c.name) voice = v;
        }
        ASSERT_GE(voice, 9) << c.name;
        // 0x20 turns rhythm mode on with this drum's key bit.
        chip.Write(0, 0xbd, 0x20 | c.key_bit);
        EXPECT_GT(PeakOf(RenderMono(chip, 2000), 0, 2000), 1000) << c.name;
        // Muting that one voice silences the mix, since only this drum is keyed.
        chip.SetVoiceMuted(voice, true);
        EXPECT_EQ(PeakOf(RenderMono(chip, 2000), 0, 2000), 0) << c.name;
    }
}

TEST(Ym3812Test, HiHatIsNoisyAndTomIsTonal) {
    auto distinct_periods = [](int key_bit) {
        Ym3812 chip(kNtscClockHz);
        SetUpDrums(chip);
        chip.Write(0, 0x80 + 0x11, 0x0f);  // hold the hi-hat
        chip.Write(0, 0x20 + 0x11, 0x21);
        chip.Write(0, 0x80 + 0x12, 0x0f);  // and the tom
        chip.Write(0, 0x20 + 0x12, 0x21);
        chip.Write(0, 0xbd, 0x20 | key_bit);
        const auto samples = RenderMono(chip, 8000);
        // Count how many zero-crossing gaps differ: a tone repeats a few.
        std::set<size_t> gaps;
        size_t last = 0;
        // Skips the first 4000 samples and collects gaps between rising zero crossings; last stays
        // 0 until the first crossing, so no gap is counted from the start.
        for (size_t i = 4000; i < samples.size(); ++i) {
            if (samples[i - 1] < 0 && samples[i] >= 0) {
                if (last) gaps.insert(i - last);
                last = i;
            }
        }
        return gaps.size();
    };
    // Noise gives more than 10 different gaps, and the tom's tone gives at most 3.
    EXPECT_GT(distinct_periods(0x01), 10u);
    EXPECT_LE(distinct_periods(0x04), 3u);
}

TEST(Ym3812Test, MutedVoiceDropsOutOfTheMixAlone) {
    Ym3812 both(kNtscClockHz);
    Ym3812 other_only(kNtscClockHz);
    // 9 FM voices plus 5 drums; index 14 is past the end and has no name.
    EXPECT_EQ(both.VoiceCount(), 14);
    EXPECT_EQ(both.VoiceName(0), "FM 1");
    EXPECT_EQ(both.VoiceName(8), "FM 9");
    EXPECT_EQ(both.VoiceName(14), "");
    PlayCarrier(both, 0, 0x244, 4);
    PlayCarrier(both, 4, 0x1a0, 4);
    PlayCarrier(other_only, 4, 0x1a0, 4);
    both.SetVoiceMuted(0, true);
    both.SetVoiceMuted(99, true);  // ignored
    // Muting voice 0 must leave exactly the other channel's output, so only the muted voice drops
    // out.
    EXPECT_EQ(RenderMono(both, 2000), RenderMono(other_only, 2000));
    both.SetVoiceMuted(0, false);
    EXPECT_NE(RenderMono(both, 2000), RenderMono(other_only, 2000));
}

TEST(Ym3812Test, CsmTimerKeysTheVoices) {
    Ym3812 chip(kNtscClockHz);
    // After release 0x0a and key-off, rendering 40000 samples lets the note die before the timer
    // is set.
    PlayCarrier(chip, 0, 0x244, 4, {.sustain_release = 0x0a});
    chip.Write(0, 0xb0, 0x12);  // no key bit
    RenderMono(chip, 40000);
    ASSERT_EQ(PeakOf(RenderMono(chip, 1000), 0, 1000), 0);
    chip.Write(0, 0x02, 0x00);  // overflow every 256 * 4 samples
    chip.Write(0, 0x08, 0x80);
    chip.Write(0, 0x04, 0x01);
    // The key bit is still clear, so sound can only come back from the timer keying the voice.
    EXPECT_GT(PeakOf(RenderMono(chip, 2000), 0, 2000), 4000);
}

}  // namespace
}  // namespace arcsnd::chips
