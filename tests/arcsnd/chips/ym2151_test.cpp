// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym2151.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "fm_test_support.h"

namespace arcsnd::chips {
namespace {

using fm_test::MeasureFrequencyHz;
using fm_test::PeakLeft;
using fm_test::RenderFrames;

constexpr uint32_t kClockHz = 3579545;
constexpr int kM1 = 0, kM2 = 1, kC1 = 2, kC2 = 3;  // register slots

struct OperatorPatch {
    int total_level = 127;
    int attack_rate = 31;
    int decay_rate = 0;
    int sustain_rate = 0;
    int sustain_level = 0;
    int release_rate = 15;
    int key_scale = 0;
    int multiple = 1;
    int detune = 0;
    int coarse_detune = 0;
    bool tremolo = false;
};

void WriteOperator(Ym2151& chip, int voice, int slot, const OperatorPatch& patch) {
    const int offset = slot * 8 + voice;
    chip.Write(0, 0x40 + offset, (patch.detune << 4) | patch.multiple);
    chip.Write(0, 0x60 + offset, patch.total_level);
    chip.Write(0, 0x80 + offset, (patch.key_scale << 6) | patch.attack_rate);
    chip.Write(0, 0xa0 + offset, (patch.tremolo ? 0x80 : 0) | patch.decay_rate);
    chip.Write(0, 0xc0 + offset, (patch.coarse_detune << 6) | patch.sustain_rate);
    chip.Write(0, 0xe0 + offset, (patch.sustain_level << 4) | patch.release_rate);
}

// A voice on both outputs whose operators in `audible_slots` play `carrier`
// and the rest are silent.
void LoadVoice(Ym2151& chip, int voice, int algorithm, int key_code, int key_fraction,
               std::initializer_list<int> audible_slots, OperatorPatch carrier = {.total_level = 0},
               int feedback = 0) {
    chip.Write(0, 0x20 + voice, 0xc0 | (feedback << 3) | algorithm);
    chip.Write(0, 0x28 + voice, key_code);
    chip.Write(0, 0x30 + voice, key_fraction << 2);
    for (int slot = 0; slot < 4; ++slot) {
        const bool audible =
            std::find(audible_slots.begin(), audible_slots.end(), slot) != audible_slots.end();
        WriteOperator(chip, voice, slot, audible ? carrier : OperatorPatch{});
    }
}

void KeyOn(Ym2151& chip, int voice) { chip.Write(0, 0x08, 0x78 | voice); }

void KeyOff(Ym2151& chip, int voice) { chip.Write(0, 0x08, voice); }

// The data sheet's note table: key code 4A is 440 Hz at 3.579545 MHz, note
// codes C#, D, D#, E, F, F#, G, G#, A, A#, B, C with every fourth code unused.
double DataSheetHz(int key_code, int key_fraction, double clock_hz) {
    constexpr std::array<int, 16> kSemitone = {0, 1, 2, -1, 3, 4,  5,  -1,
                                               6, 7, 8, -1, 9, 10, 11, -1};
    const int octave = key_code >> 4;
    const int semitone = kSemitone[key_code & 15];
    return 440.0 * clock_hz / kClockHz *
           std::exp2(octave - 4 + (semitone - 8 + key_fraction / 64.0) / 12.0);
}

TEST(Ym2151Pitch, EveryKeyCodeAndFractionMatchesTheDataSheet) {
    for (uint32_t clock_hz : {kClockHz, 4000000u}) {
        Ym2151 chip(clock_hz);
        double worst_percent = 0;
        for (int key_code = 0; key_code < 0x80; ++key_code) {
            if ((key_code & 3) == 3) continue;  // unused note codes
            for (int key_fraction = 0; key_fraction < 64; ++key_fraction) {
                LoadVoice(chip, 0, 7, key_code, key_fraction, {kC2});
                const double expected = DataSheetHz(key_code, key_fraction, clock_hz);
                const double error =
                    std::abs(chip.OperatorFrequencyHz(0, kC2) / expected - 1) * 100;
                worst_percent = std::max(worst_percent, error);
                ASSERT_LT(error, 0.5) << std::hex << key_code << " " << std::dec << key_fraction;
            }
        }
        RecordProperty("worst_pitch_error_percent_" + std::to_string(clock_hz),
                       std::to_string(worst_percent));
    }
}

TEST(Ym2151Pitch, RenderedNotesSoundAtTheirFrequency) {
    struct Case {
        int key_code;
        int key_fraction;
    };
    for (const Case& c : {Case{0x4a, 0}, Case{0x4a, 32}, Case{0x1e, 0}, Case{0x6d, 10}}) {
        Ym2151 chip(kClockHz);
        LoadVoice(chip, 0, 7, c.key_code, c.key_fraction, {kC2});
        KeyOn(chip, 0);
        const auto samples = RenderFrames(chip, static_cast<size_t>(chip.SampleRate()));
        const double expected = DataSheetHz(c.key_code, c.key_fraction, kClockHz);
        EXPECT_NEAR(MeasureFrequencyHz(samples, chip.SampleRate()), expected, expected * 0.005)
            << std::hex << c.key_code;
    }
}

TEST(Ym2151Pitch, MultipleAndDetunesScaleTheOperatorFrequency) {
    struct Case {
        int multiple;
        int detune;
        int coarse_detune;
        double expected_hz;
    };
    const double step_hz = kClockHz / 64.0 / (1 << 20);  // one step of the 20-bit counter
    // Key code 4A has the 5-bit key code 18, where DT1 3 adds 9 steps.
    const Case cases[] = {
        {1, 0, 0, 440.0},
        {0, 0, 0, 220.0},
        {7, 0, 0, 3080.0},
        {1, 0, 1, 440.0 * std::exp2(600 / 1200.0)},
        {1, 0, 2, 440.0 * std::exp2(781 / 1200.0)},
        {1, 0, 3, 440.0 * std::exp2(950 / 1200.0)},
        {1, 3, 0, 440.0 + 9 * step_hz},
        {1, 7, 0, 440.0 - 9 * step_hz},
        {2, 3, 0, 2 * (440.0 + 9 * step_hz)},
    };
    Ym2151 chip(kClockHz);
    for (const Case& c : cases) {
        LoadVoice(chip, 0, 7, 0x4a, 0, {kC2},
                  {.total_level = 0,
                   .multiple = c.multiple,
                   .detune = c.detune,
                   .coarse_detune = c.coarse_detune});
        EXPECT_NEAR(chip.OperatorFrequencyHz(0, kC2), c.expected_hz, c.expected_hz * 0.002)
            << c.multiple << " " << c.detune << " " << c.coarse_detune;
    }
}

// Samples from key-on until `done` says the envelope is there.
template <typename Done>
int SamplesUntil(Ym2151& chip, int slot, Done done, int limit) {
    StereoSample frame;
    for (int samples = 0; samples < limit; ++samples) {
        if (done(chip.OperatorEnvelope(0, slot))) return samples;
        chip.Render(&frame, 1);
    }
    return limit;
}

TEST(Ym2151Envelope, DecayAndAttackTimesFollowTheRateTable) {
    struct Case {
        bool attack;
        int rate_register;
        int key_scale;
    };
    // Key code 4A: 5-bit key code 18, so key scaling adds 18 >> (3 - KS).
    const Case cases[] = {
        {false, 10, 0}, {false, 14, 0}, {false, 17, 0}, {false, 21, 0},
        {false, 25, 0}, {false, 12, 3}, {true, 8, 0},   {true, 11, 0},
        {true, 14, 0},  {true, 19, 0},  {true, 9, 2},
    };
    double worst_percent = 0;
    for (const Case& c : cases) {
        Ym2151 chip(kClockHz);
        OperatorPatch patch{.total_level = 0, .sustain_level = 15, .key_scale = c.key_scale};
        if (c.attack) {
            patch.attack_rate = c.rate_register;
        } else {
            patch.decay_rate = c.rate_register;
        }
        LoadVoice(chip, 0, 7, 0x4a, 0, {kC2}, patch);
        KeyOn(chip, 0);
        const int rate = std::min(63, 2 * c.rate_register + (18 >> (3 - c.key_scale)));
        // Decay: the time to 48 dB (512 steps); attack: to full level.
        const double expected =
            3 * (c.attack ? fm_test::AttackTicks(rate) : fm_test::DecayTicks(rate, 512));
        const int measured = c.attack ? SamplesUntil(
                                            chip, kC2, [](int e) { return e == 0; }, 10000000)
                                      : SamplesUntil(
                                            chip, kC2, [](int e) { return e >= 512; }, 10000000);
        const double error = std::abs(measured / expected - 1) * 100;
        worst_percent = std::max(worst_percent, error);
        EXPECT_LT(error, 5.0) << (c.attack ? "attack " : "decay ") << c.rate_register << " KS "
                              << c.key_scale << ": " << measured << " vs " << expected;
        std::printf("  %s rate %2d (R%2d): %8.2f ms, table %8.2f ms\n",
                    c.attack ? "attack" : "decay ", c.rate_register, rate,
                    measured * 1000.0 / chip.SampleRate(), expected * 1000.0 / chip.SampleRate());
    }
    RecordProperty("worst_envelope_error_percent", std::to_string(worst_percent));
}

TEST(Ym2151Envelope, ReleaseSilencesTheVoiceAndSustainHolds) {
    Ym2151 chip(kClockHz);
    LoadVoice(chip, 0, 7, 0x4a, 0, {kC2},
              {.total_level = 0, .decay_rate = 31, .sustain_level = 2, .release_rate = 8});
    KeyOn(chip, 0);
    RenderFrames(chip, 5000);
    EXPECT_EQ(chip.OperatorEnvelope(0, kC2), 2 << 5);  // held at 6 dB
    KeyOff(chip, 0);
    RenderFrames(chip, 60000);
    EXPECT_EQ(chip.OperatorEnvelope(0, kC2), 1023);
    EXPECT_EQ(PeakLeft(RenderFrames(chip, 1000)), 0);
}

TEST(Ym2151Output, LevelsFollowTotalLevelAndClipAtTheVoiceLimit) {
    struct Case {
        int total_level;
        std::initializer_list<int> slots;
        int expected_peak;
    };
    const Case cases[] = {
        {0, {kC2}, fm::kFullLevel},       // one voice at full level
        {8, {kC2}, fm::kFullLevel / 2},   // 6 dB
        {16, {kC2}, fm::kFullLevel / 4},  // 12 dB
        {0, {kM1, kM2, kC1, kC2}, 8191},  // four carriers in phase clip
    };
    for (const Case& c : cases) {
        Ym2151 chip(kClockHz);
        LoadVoice(chip, 0, 7, 0x4a, 0, c.slots, {.total_level = c.total_level});
        KeyOn(chip, 0);
        EXPECT_NEAR(PeakLeft(RenderFrames(chip, 4000)), c.expected_peak, c.expected_peak * 0.01)
            << c.total_level;
    }
}

TEST(Ym2151Output, EachAlgorithmSoundsOnlyItsCarriers) {
    // Carriers of each algorithm, in register slots M1, M2, C1, C2.
    const std::array<std::array<bool, 4>, 8> carriers = {{
        {false, false, false, true},
        {false, false, false, true},
        {false, false, false, true},
        {false, false, false, true},
        {false, false, true, true},
        {false, true, true, true},
        {false, true, true, true},
        {true, true, true, true},
    }};
    for (int algorithm = 0; algorithm < 8; ++algorithm) {
        for (int slot = 0; slot < 4; ++slot) {
            Ym2151 chip(kClockHz);
            LoadVoice(chip, 0, algorithm, 0x4a, 0, {slot});
            KeyOn(chip, 0);
            const int32_t peak = PeakLeft(RenderFrames(chip, 2000));
            if (carriers[algorithm][slot]) {
                EXPECT_GT(peak, 8000) << "algorithm " << algorithm << " slot " << slot;
            } else {
                EXPECT_EQ(peak, 0) << "algorithm " << algorithm << " slot " << slot;
            }
        }
    }
}

TEST(Ym2151Output, ModulatorAndFeedbackBendTheWave) {
    // A pure sine crosses zero twice a cycle; a deeply modulated one more often.
    auto crossings = [](const std::vector<StereoSample>& samples) {
        int count = 0;
        for (size_t i = 1; i < samples.size(); ++i) {
            count += (samples[i - 1].left < 0) != (samples[i].left < 0);
        }
        return count;
    };
    struct Case {
        int algorithm;
        int feedback;
        std::initializer_list<int> slots;
        bool bent;
    };
    const Case cases[] = {
        {7, 0, {kC2}, false},      // plain sine
        {4, 0, {kM1, kC1}, true},  // M1 modulates C1
        {7, 7, {kM1}, true},       // feedback on M1
        {7, 0, {kM1}, false},
    };
    Ym2151 reference(kClockHz);
    LoadVoice(reference, 0, 7, 0x4a, 0, {kC2});
    KeyOn(reference, 0);
    const int sine_crossings = crossings(RenderFrames(reference, 55930));
    for (const Case& c : cases) {
        Ym2151 chip(kClockHz);
        LoadVoice(chip, 0, c.algorithm, 0x4a, 0, c.slots, {.total_level = 0}, c.feedback);
        KeyOn(chip, 0);
        const int count = crossings(RenderFrames(chip, 55930));
        if (c.bent) {
            EXPECT_GT(count, sine_crossings * 3 / 2) << c.algorithm << " fb " << c.feedback;
        } else {
            EXPECT_NEAR(count, sine_crossings, 4) << c.algorithm << " fb " << c.feedback;
        }
    }
}

TEST(Ym2151Output, StereoSwitchesMutingAndNames) {
    Ym2151 chip(kClockHz);
    LoadVoice(chip, 0, 7, 0x4a, 0, {kC2});
    LoadVoice(chip, 1, 7, 0x4a, 0, {kC2});
    chip.Write(0, 0x20, 0x47);  // voice 1 left only
    chip.Write(0, 0x21, 0x87);  // voice 2 right only
    KeyOn(chip, 0);
    KeyOn(chip, 1);
    chip.SetVoiceMuted(1, true);
    auto samples = RenderFrames(chip, 2000);
    int32_t right_peak = 0;
    for (const StereoSample& s : samples) right_peak = std::max(right_peak, std::abs(s.right));
    EXPECT_GT(PeakLeft(samples), 8000);
    EXPECT_EQ(right_peak, 0);

    chip.SetVoiceMuted(1, false);
    chip.SetVoiceMuted(0, true);
    samples = RenderFrames(chip, 2000);
    for (const StereoSample& s : samples) right_peak = std::max(right_peak, std::abs(s.right));
    EXPECT_EQ(PeakLeft(samples), 0);
    EXPECT_GT(right_peak, 8000);

    EXPECT_EQ(chip.VoiceCount(), 8);
    EXPECT_EQ(chip.VoiceName(0), "FM 1");
    EXPECT_EQ(chip.VoiceName(7), "FM 8");
    EXPECT_EQ(chip.VoiceName(8), "");
    chip.SetVoiceMuted(99, true);  // ignored

    chip.Reset();
    EXPECT_EQ(PeakLeft(RenderFrames(chip, 1000)), 0);
}

TEST(Ym2151Noise, ReplacesOnlyVoiceEightsLastOperator) {
    Ym2151 chip(kClockHz);
    chip.Write(0, 0x0f, 0x80 | 31);
    LoadVoice(chip, 7, 7, 0x4a, 0, {kC2});
    KeyOn(chip, 7);
    const auto noise = RenderFrames(chip, 20000);
    int flips = 0;
    for (size_t i = 1; i < noise.size(); ++i) {
        // Full-level noise: every sample at +-full level, the sign random.
        ASSERT_EQ(std::abs(noise[i].left), fm::kFullLevel) << i;
        flips += (noise[i].left > 0) != (noise[i - 1].left > 0);
    }
    EXPECT_GT(flips, 20000 / 8);  // a 440 Hz sine would flip about 315 times

    LoadVoice(chip, 0, 7, 0x4a, 0, {kC2});
    chip.Write(0, 0x08, 0x00 | 7);
    KeyOn(chip, 0);
    RenderFrames(chip, 20000);  // let voice 8 release
    const auto sine = RenderFrames(chip, static_cast<size_t>(chip.SampleRate()));
    EXPECT_NEAR(MeasureFrequencyHz(sine, chip.SampleRate()), 440.0, 2.0);
}

// Peak of each window of `window` samples.
std::vector<int32_t> WindowPeaks(const std::vector<StereoSample>& samples, size_t window) {
    std::vector<int32_t> peaks;
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        peaks.push_back(PeakLeft({samples.begin() + start, samples.begin() + start + window}));
    }
    return peaks;
}

TEST(Ym2151Lfo, TremoloAndVibratoFollowTheDepthSettings) {
    struct Case {
        int waveform;
        bool tremolo;  // else vibrato
        int voice_depth;
        bool expect_change;
    };
    const Case cases[] = {
        {2, true, 3, true},  {0, true, 3, true},  {2, true, 0, false},
        {1, false, 7, true}, {2, false, 7, true}, {2, false, 0, false},
    };
    for (const Case& c : cases) {
        Ym2151 chip(kClockHz);
        chip.Write(0, 0x18, 0xd0);  // a few Hz
        chip.Write(0, 0x1b, c.waveform);
        chip.Write(0, 0x19, c.tremolo ? 0x7f : 0xff);
        LoadVoice(chip, 0, 7, 0x4a, 0, {kC2}, {.total_level = 0, .tremolo = true});
        chip.Write(0, 0x38, c.tremolo ? c.voice_depth : c.voice_depth << 4);
        KeyOn(chip, 0);
        const auto samples = RenderFrames(chip, static_cast<size_t>(chip.SampleRate()));
        if (c.tremolo) {
            const auto peaks = WindowPeaks(samples, 500);
            const auto [low, high] = std::minmax_element(peaks.begin(), peaks.end());
            EXPECT_EQ(*low < *high / 8, c.expect_change) << c.waveform << " " << *low;
        } else {
            double low = 1e9, high = 0;
            for (size_t start = 0; start + 4000 <= samples.size(); start += 4000) {
                const double hz = MeasureFrequencyHz(
                    {samples.begin() + start, samples.begin() + start + 4000}, chip.SampleRate());
                low = std::min(low, hz);
                high = std::max(high, hz);
            }
            EXPECT_EQ(high / low > 1.2, c.expect_change) << c.waveform << " " << low << " " << high;
        }
    }
}

}  // namespace
}  // namespace arcsnd::chips
