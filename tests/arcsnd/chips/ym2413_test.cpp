// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym2413.h"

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

// Exercises the Ym2413 through its register port. SetUserCarrier programs the user instrument as a
// lone carrier, and KeyOn and KeyOff set a channel's instrument, volume, F-number, block and key
// bit. Each test then renders mono samples and measures them with the opl_test helpers. The checks
// cover pitch against the F-number formula, attack and decay times from the envelope tables, 3 dB
// volume steps and distinct built-in instruments. They also cover live edits of the user
// instrument, the sustain bit's slower release and the rhythm-mode drums, with a fresh chip per
// case so no state carries over.
constexpr double kClockHz = 3579545.0;

// Carrier settings for the user instrument; attack_decay holds the attack rate in its high nibble
// and the decay rate in its low one, as the envelope tests set them.
struct UserCarrier {
    int flags = 0x21;  // EG-TYP sustained, MULT 1
    int attack_decay = 0xf0;
    int sustain_release = 0x0f;
};

// The user instrument as a lone carrier (the modulator's AR is 0).
void SetUserCarrier(Ym2413& chip, UserCarrier carrier = {}) {
    chip.Write(0, 0x00, 0x21);
    chip.Write(0, 0x01, carrier.flags);
    chip.Write(0, 0x02, 0x3f);
    chip.Write(0, 0x03, 0x00);
    chip.Write(0, 0x04, 0x00);
    chip.Write(0, 0x05, carrier.attack_decay);
    chip.Write(0, 0x06, 0x0f);
    chip.Write(0, 0x07, carrier.sustain_release);
}

// Writes instrument and volume first and the key bit last, so the note starts with its settings in
// place; 0x30 + channel takes the instrument in its high nibble and the volume in its low one.
// Example: fnum 0x122 at block 4 writes 0x22, then 0x10 | 0x08 | 0x01 = 0x19.
void KeyOn(Ym2413& chip, int channel, int fnum, int block, int instrument_volume = 0x00,
           bool sustain = false) {
    chip.Write(0, 0x30 + channel, instrument_volume);
    chip.Write(0, 0x10 + channel, fnum & 0xff);
    chip.Write(0, 0x20 + channel, (sustain ? 0x20 : 0) | 0x10 | (block << 1) | (fnum >> 8));
}

void KeyOff(Ym2413& chip, int channel, int fnum, int block, bool sustain = false) {
    // The same value as KeyOn's last write without 0x10, so the pitch and block stay while the key
    // bit clears.
    chip.Write(0, 0x20 + channel, (sustain ? 0x20 : 0) | (block << 1) | (fnum >> 8));
}

TEST(Ym2413Test, PitchFollowsTheFnumberAndBlockFormula) {
    struct Case {
        int fnum;
        int block;
    };
    // A scale from C2 up to C8 and the register's extremes.
    const Case cases[] = {{0xad, 1},  {0x122, 2}, {0x16c, 3}, {0x1b5, 3}, {0x122, 4}, {0x181, 4},
                          {0x1b5, 5}, {0x0ad, 7}, {0x1ff, 0}, {0x1ff, 7}, {0x010, 4}};
    for (const Case& c : cases) {
        Ym2413 chip(kClockHz);
        SetUserCarrier(chip);
        KeyOn(chip, 3, c.fnum, c.block);
        // Frequency = fnum x rate x 2^block / 2^19; fnum 256 at block 7 gives rate / 16, a
        // 16-sample period.
        const double expected = c.fnum * chip.SampleRate() * std::exp2(c.block) / 524288.0;
        const double measured = MeasureFrequencyHz(RenderMono(chip, 49716), chip.SampleRate());
        EXPECT_NEAR(measured / expected, 1.0, 0.005) << "fnum " << c.fnum << " block " << c.block;
    }
}

struct EnvelopeCase {
    int rate;
    bool key_scale_rate;
    int block;
    int fnum;
    int key_code;  // block * 2 + F-number bit 8
};

const EnvelopeCase kEnvelopeCases[] = {
    {2, false, 1, 256, 3},   // effective rate 8
    {3, true, 6, 128, 12},   // 24
    {2, true, 6, 256, 13},   // 21
    {3, true, 7, 128, 14},   // 26
    {6, false, 7, 256, 15},  // 27
    {8, false, 7, 256, 15},  // 35
};

// Four times the rate plus the key code, or only the key code's top two bits without key scale
// rate, capped at 63. For example, rate 8 with key code 15 and no KSR gives 32 + 3 = 35.
int EffectiveRate(const EnvelopeCase& c) {
    return std::min(63, 4 * c.rate + (c.key_scale_rate ? c.key_code : c.key_code >> 2));
}

// Samples per cycle from the pitch formula turned around: 524288 / (256 << 7) = 16 and 524288 /
// (256 << 1) = 1024; every case divides evenly.
size_t PeriodOf(const EnvelopeCase& c) { return static_cast<size_t>(524288 / (c.fnum << c.block)); }

TEST(Ym2413Test, AttackTimesFollowTheDataSheetTable) {
    for (const EnvelopeCase& c : kEnvelopeCases) {
        Ym2413 chip(kClockHz);
        // Table milliseconds turned into samples at the chip's own rate.
        const double expected = opl::OpllAttackTimeMs(EffectiveRate(c)) * chip.SampleRate() / 1000;
        SetUserCarrier(
            chip, {.flags = 0x21 | (c.key_scale_rate ? 0x10 : 0), .attack_decay = c.rate << 4});
        KeyOn(chip, 0, c.fnum, c.block);
        // Rendering 30% past the expected time leaves the last period at the settled peak, which
        // becomes the target level.
        const auto samples = RenderMono(chip, static_cast<size_t>(expected * 1.3));
        const size_t period = PeriodOf(c);
        const int32_t full = PeakOf(samples, samples.size() - period, samples.size());
        // Each window spans one whole cycle, so its peak is the envelope's level there; the first
        // window reaching the settled peak marks the end of the attack.
        const size_t reached =
            FirstWindowWhere(samples, period, [&](int32_t peak) { return peak >= full; });
        EXPECT_NEAR(reached / expected, 1.0, 0.05) << "rate " << EffectiveRate(c);
    }
}

TEST(Ym2413Test, DecayTimesFollowTheDocumentedSpeed) {
    for (const EnvelopeCase& c : kEnvelopeCases) {
        Ym2413 chip(kClockHz);
        // The search stops at -36 dB, so only 36 of the table's 96 dB of decay time is expected.
        const double expected =
            opl::OplDecayTimeMs(EffectiveRate(c)) * chip.SampleRate() / 1000 * 36.0 / 96.0;
        // Attack nibble 15 makes the first period full level, and the decay nibble carries the
        // case's rate.
        SetUserCarrier(chip, {.flags = 0x21 | (c.key_scale_rate ? 0x10 : 0),
                              .attack_decay = 0xf0 | c.rate,
                              .sustain_release = 0xff});
        KeyOn(chip, 0, c.fnum, c.block);
        const auto samples = RenderMono(chip, static_cast<size_t>(expected * 1.3));
        const size_t period = PeriodOf(c);
        // The reference is the first period's peak, taken before the decay has gone far.
        const double full = PeakOf(samples, 0, period);
        const size_t reached = FirstWindowWhere(
            samples, period, [&](int32_t peak) { return DbOf(peak / full) <= -36.0; });
        EXPECT_NEAR(reached / expected, 1.0, 0.05) << "rate " << EffectiveRate(c);
    }
}

TEST(Ym2413Test, VolumeStepsThreeDecibels) {
    Ym2413 chip(kClockHz);
    SetUserCarrier(chip);
    KeyOn(chip, 0, 256, 7, 0x00);  // 16 samples a period, crest on a sample
    const double full = PeakOf(RenderMono(chip, 64), 0, 64);
    EXPECT_GT(full, 7800);
    EXPECT_LE(full, 8192);
    // Each step is 3 dB: volume 9 must land at -27 dB, within 0.3 dB, relative to volume 0.
    for (const int volume : {1, 4, 9, 15}) {
        // Instrument 0 stays in the high nibble, so only the volume of the playing note changes.
        chip.Write(0, 0x30, volume);
        const double peak = PeakOf(RenderMono(chip, 64), 0, 64);
        EXPECT_NEAR(DbOf(peak / full), -3.0 * volume, 0.3) << "volume " << volume;
    }
}

TEST(Ym2413Test, BuiltInInstrumentsSoundAndDiffer) {
    // Identical renders collapse in the set, so a final size of 15 shows every built-in instrument
    // sounds different.
    std::set<std::vector<int32_t>> sounds;
    for (int instrument = 1; instrument <= 15; ++instrument) {
        Ym2413 chip(kClockHz);
        // Instrument number in the high nibble of 0x32 with volume 0; instrument 0, the user one,
        // is left out.
        KeyOn(chip, 2, 0x122, 4, instrument << 4);
        const auto samples = RenderMono(chip, 8000);
        EXPECT_GT(PeakOf(samples, 0, samples.size()), 1000) << "instrument " << instrument;
        sounds.insert(samples);
    }
    EXPECT_EQ(sounds.size(), 15u);
}

TEST(Ym2413Test, UserInstrumentWritesReachPlayingVoices) {
    Ym2413 chip(kClockHz);
    SetUserCarrier(chip);
    KeyOn(chip, 0, 0x122, 4);
    const double before = MeasureFrequencyHz(RenderMono(chip, 20000), chip.SampleRate());
    // The voice is already sounding, so a doubled frequency shows the user-instrument write
    // reaches it without a new key-on.
    chip.Write(0, 0x01, 0x22);  // carrier MULT 2
    const double after = MeasureFrequencyHz(RenderMono(chip, 20000), chip.SampleRate());
    EXPECT_NEAR(after / before, 2.0, 0.01);
}

TEST(Ym2413Test, SustainBitLengthensTheRelease) {
    // Returns FirstWindowWhere's result for the first all-zero 16-sample window after key-off; 16
    // samples is one cycle of fnum 256 at block 7.
    auto release_samples = [](bool sustain) {
        Ym2413 chip(kClockHz);
        SetUserCarrier(chip, {.sustain_release = 0x0f});
        KeyOn(chip, 0, 256, 7, 0x00, sustain);
        RenderMono(chip, 500);
        KeyOff(chip, 0, 256, 7, sustain);
        const auto samples = RenderMono(chip, 200000);
        return FirstWindowWhere(samples, 16, [](int32_t peak) { return peak == 0; });
    };
    const size_t fast = release_samples(false);  // RR 15
    const size_t slow = release_samples(true);   // rate 5
    EXPECT_LT(fast, 200u);
    // The sustain bit must stretch the release to more than 20 times the RR 15 one.
    EXPECT_GT(slow, 20 * fast);
}

TEST(Ym2413Test, EachDrumSoundsOnItsOwnVoiceAndFollowsItsVolume) {
    struct Case {
        int key_bit;
        const char* name;
        int volume_reg;
        int loud_volume;  // the drum's nibble at 0, the other at 15
        int quiet_volume;
    };
    // For each drum, quiet_volume differs from loud_volume only in that drum's nibble, which goes
    // from 0 to 15.
    const Case cases[] = {
        {0x10, "Bass drum", 0x36, 0x00, 0x0f}, {0x08, "Snare drum", 0x37, 0xf0, 0xff},
        {0x04, "Tom", 0x38, 0x0f, 0xff},       {0x02, "Top cymbal", 0x38, 0xf0, 0xff},
        {0x01, "Hi-hat", 0x37, 0x0f, 0xff},
    };
    for (const Case& c : cases) {
        auto render_drum = [&](int volume, bool muted) {
            Ym2413 chip(kClockHz);
            // Channels 6 to 8 get a pitch with the key bit clear, so only the rhythm register keys
            // the drums.
            for (int channel = 6; channel < 9; ++channel) KeyOff(chip, channel, 0x1c0, 2);
            // All drum volumes start at full attenuation before the case's register is
            // overwritten.
            chip.Write(0, 0x36, 0x0f);
            chip.Write(0, 0x37, 0xff);
            chip.Write(0, 0x38, 0xff);
            chip.Write(0, c.volume_reg, volume);
            // Voices are found by name, so the test doesn't rest on the drums' voice indices.
            for (int v = 0; v < chip.VoiceCount(); ++v) {
                if (chip.VoiceName(v) == c.name) chip.SetVoiceMuted(v, muted);
            }
            // 0x20 turns rhythm mode on together with this drum's key bit.
            chip.Write(0, 0x0e, 0x20 | c.key_bit);
            const auto samples = RenderMono(chip, 3000);
            return PeakOf(samples, 0, samples.size());
        };
        const int32_t loud = render_drum(c.loud_volume, false);
        EXPECT_GT(loud, 1000) << c.name;
        // Attenuation 15 must bring the peak below an eighth of the loud one, more than 18 dB
        // down.
        EXPECT_LT(render_drum(c.quiet_volume, false), loud / 8) << c.name;
        // Muting the named voice alone silences the whole mix, since only this drum is keyed.
        EXPECT_EQ(render_drum(c.loud_volume, true), 0) << c.name;
    }
}

TEST(Ym2413Test, RhythmModeTurnsTheLastThreeVoicesIntoDrums) {
    // Keys channel 7 with the user carrier, optionally in rhythm mode and with one voice muted,
    // and returns the raw samples for comparison.
    auto render = [](bool rhythm, int muted_voice) {
        Ym2413 chip(kClockHz);
        SetUserCarrier(chip);
        KeyOn(chip, 7, 0x122, 4);
        chip.Write(0, 0x0e, rhythm ? 0x20 : 0x00);
        if (muted_voice >= 0) chip.SetVoiceMuted(muted_voice, true);
        return RenderMono(chip, 2000);
    };
    constexpr int kFm8 = 7;
    constexpr int kSnare = 10;
    constexpr int kHiHat = 13;
    // Without rhythm mode channel 7 is voice 7 and the only one sounding, so muting it gives
    // silence.
    EXPECT_EQ(PeakOf(render(false, kFm8), 0, 2000), 0);
    EXPECT_NE(render(false, -1), render(true, -1));  // the drum patches, not the user's
    // In rhythm mode channel 7 no longer plays as FM 8, so muting that voice changes nothing,
    // while muting the snare or hi-hat voice does change the output.
    EXPECT_EQ(render(true, kFm8), render(true, -1));
    EXPECT_NE(render(true, kSnare), render(true, -1));
    EXPECT_NE(render(true, kHiHat), render(true, -1));
    Ym2413 chip(kClockHz);
    EXPECT_EQ(chip.VoiceName(kFm8), "FM 8");
    EXPECT_EQ(chip.VoiceName(kSnare), "Snare drum");
    EXPECT_EQ(chip.VoiceName(kHiHat), "Hi-hat");
    EXPECT_EQ(chip.VoiceName(-1), "");
}

}  // namespace
}  // namespace arcsnd::chips
