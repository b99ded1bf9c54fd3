// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/opn_fm.h"
#include "chips/ym2612.h"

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

// Master clock for every YM2612 layout in these tests; expected pitches come from the chip's own
// SampleRate(), not from this value.
constexpr uint32_t kYm2612ClockHz = 7670453;
// Register slots of operators 1, 3, 2, 4.
constexpr int kOp1 = 0, kOp3 = 1, kOp2 = 2, kOp4 = 3;

// The defaults make an operator muted by total level 127. LoadVoice writes this default patch to
// every slot it is not told to make audible, and tests override single fields with designated
// initializers.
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
    int ssg_mode = 0;
    bool tremolo = false;
};

// Bank 0 holds channel slots 0-2 and bank 1 holds 3-5. For example, channel 4, slot kOp2 gives
// port 1 and offset 2*4 + 1 = 9, so total level goes to 0x49 on port 1. Fields are OR-packed
// without masking, so a value wider than its field spills into its neighbour's bits.
void WriteOperator(SoundChip& chip, int channel, int slot, const OperatorPatch& patch) {
    const int port = channel / 3;
    const int offset = slot * 4 + channel % 3;
    chip.Write(port, 0x30 + offset, (patch.detune << 4) | patch.multiple);
    chip.Write(port, 0x40 + offset, patch.total_level);
    chip.Write(port, 0x50 + offset, (patch.key_scale << 6) | patch.attack_rate);
    chip.Write(port, 0x60 + offset, (patch.tremolo ? 0x80 : 0) | patch.decay_rate);
    chip.Write(port, 0x70 + offset, patch.sustain_rate);
    chip.Write(port, 0x80 + offset, (patch.sustain_level << 4) | patch.release_rate);
    chip.Write(port, 0x90 + offset, patch.ssg_mode);
}

// The high part is written before the low byte; the special-mode test below keeps the same order.
// Example: F-number 1081 (0x439), block 4 writes (4 << 3) | 4 = 0x24 to 0xa4 and 0x39 to 0xa0.
void SetFrequency(SoundChip& chip, int channel, int frequency_number, int block) {
    const int port = channel / 3;
    chip.Write(port, 0xa4 + channel % 3, (block << 3) | (frequency_number >> 8));
    chip.Write(port, 0xa0 + channel % 3, frequency_number & 0xff);
}

// Channel slot `channel` (0..5) with the operators in `audible_slots` playing
// `carrier` and the others silent.
void LoadVoice(SoundChip& chip, int channel, int algorithm, int frequency_number, int block,
               std::initializer_list<int> audible_slots,
               OperatorPatch carrier = {.total_level = 0}) {
    const int port = channel / 3;
    chip.Write(port, 0xb0 + channel % 3, algorithm);
    // 0xc0 sets both output bits (the stereo test's 0x80 is left only) and leaves the low bits
    // zero, which the tremolo test later sets to 3 << 4.
    chip.Write(port, 0xb4 + channel % 3, 0xc0);
    SetFrequency(chip, channel, frequency_number, block);
    for (int slot = 0; slot < 4; ++slot) {
        // A linear search through the short list of audible slots; any slot not listed gets the
        // silent default patch, not `carrier`.
        const bool audible =
            std::find(audible_slots.begin(), audible_slots.end(), slot) != audible_slots.end();
        WriteOperator(chip, channel, slot, audible ? carrier : OperatorPatch{});
    }
}

// Channel slots 3-5 skip key value 3, so slot 3 maps to 4 and slot 5 to 6. This matches 4 * port +
// channel in the other patch helper.
int KeyValue(int channel) { return channel < 3 ? channel : channel + 1; }

// 0xf0 keys all four operator slots at once. The register is always written on port 0, even for
// channels in bank 1.
void KeyOn(SoundChip& chip, int channel) { chip.Write(0, 0x28, 0xf0 | KeyValue(channel)); }

// The manual's formula: fnote = F-number * 2^(block - 1) * output rate / 2^20.
double ManualHz(int frequency_number, int block, double rate_hz) {
    // std::exp2 lets block 0 give a factor of 1/2, which an integer shift could not. Example:
    // F-number 1081, block 4 gives 1081 * 8 / 2^20 of the output rate.
    return frequency_number * std::exp2(block - 1) * rate_hz / (1 << 20);
}

// Checks the chip's reported operator frequency rather than rendered audio, on two layouts.
// F-number 0 is skipped because its expected value of 0 would make the ratio divide by zero.
// ASSERT stops at the first error of 0.5 % or more.
TEST(OpnFmPitch, EveryFrequencyNumberAndBlockMatchesTheManual) {
    for (const OpnFm::Layout& layout : {OpnFm::Ym2612(kYm2612ClockHz), OpnFm::Ym2203(4000000)}) {
        OpnFm chip(layout);
        // The voice is loaded once; inside the loop only the frequency registers change, and no
        // key-on is needed because nothing is rendered.
        LoadVoice(chip, 0, 7, 1081, 4, {kOp4});
        double worst_percent = 0;
        for (int block = 0; block < 8; ++block) {
            for (int frequency_number = 1; frequency_number < 2048; ++frequency_number) {
                SetFrequency(chip, 0, frequency_number, block);
                const double expected = ManualHz(frequency_number, block, chip.SampleRate());
                const double error =
                    std::abs(chip.OperatorFrequencyHz(0, kOp4) / expected - 1) * 100;
                worst_percent = std::max(worst_percent, error);
                ASSERT_LT(error, 0.5) << block << " " << frequency_number;
            }
        }
        RecordProperty("worst_pitch_error_percent", std::to_string(worst_percent));
    }
}

TEST(OpnFmPitch, TheDataSheetNoteTableSoundsInTune) {
    // The YM2203 data sheet's F-numbers for C#4..C5 at 3.6 MHz, block 4.
    constexpr std::array<int, 12> kNumbers = {726,  769,  815,  864,  915,  969,
                                              1027, 1088, 1153, 1222, 1294, 1371};
    OpnFm chip(OpnFm::Ym2203(3600000));
    for (int note = 0; note < 12; ++note) {
        // Reset before each note so that the previous note's envelope and registers do not carry
        // over.
        chip.Reset();
        LoadVoice(chip, 0, 7, kNumbers[note], 4, {kOp4});
        KeyOn(chip, 0);
        // Index 8 is A4, so each step away is one semitone. Note 0 (C#4) expects 440 * 2^(-8/12) ≈
        // 277.2 Hz, and note 11 (C5) expects ≈ 523.3 Hz.
        const double expected = 440.0 * std::exp2((note - 8) / 12.0);
        // One second of output, so the measurement spans many periods.
        const auto samples = RenderFrames(chip, static_cast<size_t>(chip.SampleRate()));
        EXPECT_NEAR(MeasureFrequencyHz(samples, chip.SampleRate()), expected, expected * 0.005)
            << note;
    }
}

TEST(OpnFmPitch, DetuneFollowsTheKeyCodeAndMultipleScales) {
    OpnFm chip(OpnFm::Ym2612(kYm2612ClockHz));
    const double base = ManualHz(1081, 4, chip.SampleRate());
    // One F-number unit at block 1 by the manual's formula, i.e. ManualHz(1, 1, rate); detune
    // offsets are counted in these steps.
    const double step_hz = chip.SampleRate() / (1 << 20);
    struct Case {
        int frequency_number;
        int block;
        int multiple;
        int detune;
        double expected_hz;
    };
    // F-number 1081 block 4: key code 18 (DT 3 adds 9 steps); F-number 1500
    // block 7: key code 31 (DT 3 adds 22).
    const Case cases[] = {
        {1081, 4, 1, 0, base},
        {1081, 4, 0, 0, base / 2},
        {1081, 4, 5, 0, base * 5},
        {1081, 4, 1, 3, base + 9 * step_hz},
        {1081, 4, 1, 7, base - 9 * step_hz},
        {1081, 4, 1, 1, base + 3 * step_hz},
        {1500, 7, 1, 3, ManualHz(1500, 7, chip.SampleRate()) + 22 * step_hz},
    };
    // Multiple 0 halves the pitch and 5 multiplies it by five. Detune 7 mirrors detune 3
    // downwards, and detune 1 adds 3 steps at the same key code.
    for (const Case& c : cases) {
        // No Reset between cases: LoadVoice rewrites every register the cases touch.
        LoadVoice(chip, 0, 7, c.frequency_number, c.block, {kOp4},
                  {.total_level = 0, .multiple = c.multiple, .detune = c.detune});
        // A relative tolerance of 1e-6 makes this effectively an exact match.
        EXPECT_NEAR(chip.OperatorFrequencyHz(0, kOp4), c.expected_hz, 1e-6 * c.expected_hz)
            << c.frequency_number << " " << c.multiple << " " << c.detune;
    }
}

TEST(OpnFmEnvelope, DecayAndAttackTimesFollowTheRateTable) {
    struct Case {
        bool attack;
        int rate_register;
        int key_scale;
    };
    // F-number 1081 block 4: key code 18.
    const Case cases[] = {{false, 12, 0}, {false, 19, 0}, {false, 15, 3},
                          {true, 10, 0},  {true, 16, 0},  {true, 12, 1}};
    for (const Case& c : cases) {
        OpnFm chip(OpnFm::Ym2612(kYm2612ClockHz));
        // Sustain level gets its 4-bit maximum. The conditional lvalue puts the rate under test
        // into attack or decay only, and the other keeps its default (attack 31, decay 0).
        OperatorPatch patch{.total_level = 0, .sustain_level = 15, .key_scale = c.key_scale};
        (c.attack ? patch.attack_rate : patch.decay_rate) = c.rate_register;
        LoadVoice(chip, 0, 7, 1081, 4, {kOp4}, patch);
        KeyOn(chip, 0);
        // Effective rate is 2R + (key code >> (3 - KS)), capped at 63. Examples with key code 18:
        // decay 12, KS 0 gives 24 + 2 = 26; decay 15, KS 3 gives 30 + 18 = 48; attack 12, KS 1
        // gives 24 + 4 = 28.
        const int rate = std::min(63, 2 * c.rate_register + (18 >> (3 - c.key_scale)));
        // Three times the table's tick count, compared below with a count of rendered frames.
        const double expected =
            3 * (c.attack ? fm_test::AttackTicks(rate) : fm_test::DecayTicks(rate, 512));
        StereoSample frame;
        int measured = 0;
        // Counts single-frame renders until attack reaches 0 or decay reaches 512. The envelope is
        // checked before each render, so a target already met measures 0. The ten-million cap
        // keeps a stuck envelope from hanging the test; the expectation then fails instead.
        for (; measured < 10000000; ++measured) {
            const int envelope = chip.OperatorEnvelope(0, kOp4);
            if (c.attack ? envelope == 0 : envelope >= 512) break;
            chip.Render(&frame, 1);
        }
        EXPECT_NEAR(measured, expected, expected * 0.05)
            << (c.attack ? "attack " : "decay ") << c.rate_register;
        // Printed for inspection only; nothing is asserted on it.
        std::printf("  %s rate %2d (R%2d): %8.2f ms, table %8.2f ms\n",
                    c.attack ? "attack" : "decay ", c.rate_register, rate,
                    measured * 1000.0 / chip.SampleRate(), expected * 1000.0 / chip.SampleRate());
    }
}

TEST(OpnFmEnvelope, SsgEgShapes) {
    struct Case {
        int mode;
        int first;      // envelope right after key-on
        int held;       // held value at the end, -1 when it keeps cycling
        bool saw_down;  // repeats by jumping back to full level
        bool saw_up;    // repeats by jumping back to 48 dB
    };
    const Case cases[] = {
        {0x8, 0, -1, true, false},      {0x9, 0, 1023, false, false},
        {0xa, 0, -1, false, false},     {0xb, 0, 0, false, false},
        {0xc, 0x200, -1, false, true},  {0xd, 0x200, 0, false, false},
        {0xe, 0x200, -1, false, false}, {0xf, 0x200, 1023, false, false},
    };
    for (const Case& c : cases) {
        OpnFm chip(OpnFm::Ym2612(kYm2612ClockHz));
        // A nonzero decay rate with the maximum sustain level keeps the envelope moving, so the
        // SSG mode decides the shape.
        LoadVoice(chip, 0, 7, 1081, 4, {kOp4},
                  {.total_level = 0, .decay_rate = 20, .sustain_level = 15, .ssg_mode = c.mode});
        KeyOn(chip, 0);
        StereoSample frame;
        // One frame after key-on, modes 0x8-0xb must sit at 0 and modes 0xc-0xf at 0x200.
        chip.Render(&frame, 1);
        EXPECT_EQ(chip.OperatorEnvelope(0, kOp4), c.first) << c.mode;
        int previous = chip.OperatorEnvelope(0, kOp4);
        int jumps_down = 0, jumps_up = 0, low = 1023, high = 0;
        for (int i = 0; i < 40000; ++i) {
            chip.Render(&frame, 1);
            const int envelope = chip.OperatorEnvelope(0, kOp4);
            // A drop of more than 0x100 between frames counts as a sawtooth restart. Rises only
            // count when they land below 1023, so a fall to full silence is not taken as a saw-up
            // jump.
            jumps_down += envelope < previous - 0x100;
            jumps_up += envelope > previous + 0x100 && envelope < 1023;
            // The range is sampled only over the last ~10000 frames, after the shape has settled.
            if (i > 30000) {
                low = std::min(low, envelope);
                high = std::max(high, envelope);
            }
            previous = envelope;
        }
        if (c.held >= 0) {
            EXPECT_EQ(low, c.held) << c.mode;
            EXPECT_EQ(high, c.held) << c.mode;
        } else {
            // Cycling modes must swing by more than 0x100 but at most 0x200. Saw modes need at
            // least two jumps; the triangle modes (0xa, 0xe) need none.
            EXPECT_LT(high - low, 0x201) << c.mode;
            EXPECT_GT(high - low, 0x100) << c.mode;
            EXPECT_EQ(jumps_down >= 2, c.saw_down) << c.mode;
            EXPECT_EQ(jumps_up >= 2, c.saw_up) << c.mode;
        }
    }
}

TEST(OpnFmLayout, EachChipHasItsVoicesOnItsChannels) {
    struct Case {
        const char* chip;
        OpnFm::Layout layout;
        int voices;
        std::array<bool, 6> channel_sounds;
    };
    const Case cases[] = {
        {"YM2203", OpnFm::Ym2203(4000000), 3, {true, true, true, false, false, false}},
        {"YM2610", OpnFm::Ym2610(8000000), 4, {false, true, true, false, true, true}},
        {"YM2610B", OpnFm::Ym2610B(8000000), 6, {true, true, true, true, true, true}},
        {"YM2612", OpnFm::Ym2612(kYm2612ClockHz), 6, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        OpnFm chip(c.layout);
        EXPECT_EQ(chip.VoiceCount(), c.voices) << c.chip;
        // Voices are named "FM 1".."FM N", and a name one past the last voice is the empty string.
        EXPECT_EQ(chip.VoiceName(c.voices - 1), "FM " + std::to_string(c.voices)) << c.chip;
        EXPECT_EQ(chip.VoiceName(c.voices), "") << c.chip;
        for (int channel = 0; channel < 6; ++channel) {
            chip.Reset();
            LoadVoice(chip, channel, 7, 1081, 4, {kOp4});
            KeyOn(chip, channel);
            // A peak above 8000 over 2000 frames counts as sounding. On the YM2610, slots 0 and 3
            // stay silent, which is why it has 4 voices.
            EXPECT_EQ(PeakLeft(RenderFrames(chip, 2000)) > 8000, c.channel_sounds[channel])
                << c.chip << " channel " << channel + 1;
        }
    }
    // The YM2610's first voice is channel 2: muting it silences channel 2.
    OpnFm chip(OpnFm::Ym2610(8000000));
    LoadVoice(chip, 1, 7, 1081, 4, {kOp4});
    KeyOn(chip, 1);
    // Voice index 0 maps to channel slot 1 on this layout.
    chip.SetVoiceMuted(0, true);
    EXPECT_EQ(PeakLeft(RenderFrames(chip, 2000)), 0);
}

TEST(OpnFmChannelThree, SpecialModeGivesOperatorsTheirOwnFrequencies) {
    OpnFm chip(OpnFm::Ym2612(kYm2612ClockHz));
    // All four operators are audible, so each slot's frequency is defined before special mode is
    // turned on.
    LoadVoice(chip, 2, 7, 1081, 4, {kOp1, kOp2, kOp3, kOp4});
    // A9/AD: operator 1, AA/AE: operator 2, A8/AC: operator 3.
    const std::array<std::pair<int, int>, 3> special = {{{0xa9, 600}, {0xaa, 700}, {0xa8, 800}}};
    for (const auto& [reg, number] : special) {
        // For example, F-number 600 at block 3 writes (3 << 3) | 2 = 0x1a to reg + 4, then 0x58 to
        // reg; the high part goes first, as in SetFrequency.
        chip.Write(0, reg + 4, (3 << 3) | (number >> 8));
        chip.Write(0, reg, number & 0xff);
    }
    const double rate = chip.SampleRate();
    // Before the mode bit is set, every operator follows the channel's own F-number 1081, block 4.
    for (int slot : {kOp1, kOp2, kOp3, kOp4}) {
        EXPECT_DOUBLE_EQ(chip.OperatorFrequencyHz(2, slot), ManualHz(1081, 4, rate)) << slot;
    }
    // Bit 6 of 0x27 turns on special mode. Operator 4 keeps using the channel frequency even then.
    chip.Write(0, 0x27, 0x40);
    EXPECT_DOUBLE_EQ(chip.OperatorFrequencyHz(2, kOp1), ManualHz(600, 3, rate));
    EXPECT_DOUBLE_EQ(chip.OperatorFrequencyHz(2, kOp2), ManualHz(700, 3, rate));
    EXPECT_DOUBLE_EQ(chip.OperatorFrequencyHz(2, kOp3), ManualHz(800, 3, rate));
    EXPECT_DOUBLE_EQ(chip.OperatorFrequencyHz(2, kOp4), ManualHz(1081, 4, rate));
    // Other channels never take the special frequencies.
    LoadVoice(chip, 1, 7, 1081, 4, {kOp1});
    EXPECT_DOUBLE_EQ(chip.OperatorFrequencyHz(1, kOp1), ManualHz(1081, 4, rate));
    // Clearing the bit puts operator 1 back on the channel frequency.
    chip.Write(0, 0x27, 0x00);
    EXPECT_DOUBLE_EQ(chip.OperatorFrequencyHz(2, kOp1), ManualHz(1081, 4, rate));
}

TEST(OpnFmOutput, StereoOnlyWhereTheChipHasIt) {
    for (bool stereo_chip : {true, false}) {
        OpnFm chip(stereo_chip ? OpnFm::Ym2612(kYm2612ClockHz) : OpnFm::Ym2203(4000000));
        LoadVoice(chip, 0, 7, 1081, 4, {kOp4});
        chip.Write(0, 0xb4, 0x80);  // left only
        KeyOn(chip, 0);
        int32_t right = 0;
        const auto samples = RenderFrames(chip, 2000);
        for (const StereoSample& s : samples) right = std::max(right, std::abs(s.right));
        EXPECT_GT(PeakLeft(samples), 8000);
        // The YM2612 honours the left-only bits, while the YM2203 still drives the right side.
        EXPECT_EQ(right > 8000, !stereo_chip);
    }
}

TEST(OpnFmLfo, TremoloOnlyWithTheLfoOnAndTheOperatorsAmBit) {
    struct Case {
        bool lfo_chip;
        bool operator_am;
        bool expect_change;
    };
    for (const Case& c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        OpnFm chip(c.lfo_chip ? OpnFm::Ym2612(kYm2612ClockHz) : OpnFm::Ym2203(4000000));
        // 0x08 turns the LFO on and the low bits select rate 5.
        chip.Write(0, 0x22, 0x08 | 5);  // 9.63 Hz
        LoadVoice(chip, 0, 7, 1081, 4, {kOp4}, {.total_level = 0, .tremolo = c.operator_am});
        chip.Write(0, 0xb4, 0xc0 | (3 << 4));  // 11.8 dB
        KeyOn(chip, 0);
        // A quarter second spans about 2.4 cycles at 9.63 Hz, so both the loudest and the quietest
        // parts of the tremolo fall inside the window.
        const auto samples = RenderFrames(chip, static_cast<size_t>(chip.SampleRate() / 4));
        int32_t low = 1 << 30, high = 0;
        // Peaks are taken over consecutive 400-frame windows; a final partial window is dropped.
        for (size_t start = 0; start + 400 <= samples.size(); start += 400) {
            const int32_t peak = PeakLeft({samples.begin() + start, samples.begin() + start + 400});
            low = std::min(low, peak);
            high = std::max(high, peak);
        }
        // 11.8 dB is a factor of 3.9.
        EXPECT_EQ(high > low * 3, c.expect_change) << low << " " << high;
    }
}

TEST(Ym2612, DacReplacesChannelSixAndFollowsItsPanning) {
    Ym2612 chip(kYm2612ClockHz);
    EXPECT_EQ(chip.VoiceName(5), "FM 6 / DAC");
    struct Case {
        int value;
        int32_t level;
    };
    // Bit 7 of 0x2b enables the DAC, which replaces channel 6.
    chip.Write(0, 0x2b, 0x80);
    for (const Case& c :
         {Case{0x80, 0}, Case{0xff, 127 << 6}, Case{0x00, -8192}, Case{0x40, -4096}}) {
        chip.Write(0, 0x2a, c.value);
        // Only the last of ten frames is checked, so the new value has time to reach the output.
        const auto samples = RenderFrames(chip, 10);
        EXPECT_EQ(samples.back().left, c.level) << c.value;
        EXPECT_EQ(samples.back().right, c.level) << c.value;
    }
    // Register 0xb6 on port 1 is channel 6's panning; the last DAC value, 0x40, keeps playing on
    // the left only.
    chip.Write(1, 0xb6, 0x80);  // channel 6 left only
    auto samples = RenderFrames(chip, 10);
    EXPECT_EQ(samples.back().left, -4096);
    EXPECT_EQ(samples.back().right, 0);
    chip.SetVoiceMuted(5, true);
    EXPECT_EQ(RenderFrames(chip, 10).back().left, 0);
    chip.SetVoiceMuted(5, false);
    // No FM voice is loaded on channel 6, so turning the DAC off must give silence.
    chip.Write(0, 0x2b, 0x00);  // off: channel 6 is FM again (silent here)
    EXPECT_EQ(RenderFrames(chip, 10).back().left, 0);
    // The DAC is re-enabled before Reset, so the silence that follows comes from Reset itself.
    chip.Write(0, 0x2b, 0x80);
    chip.Reset();
    EXPECT_EQ(RenderFrames(chip, 10).back().left, 0);
}

TEST(Ym2612, VoicesGoThroughANineBitDac) {
    Ym2612 chip(kYm2612ClockHz);
    LoadVoice(chip, 0, 7, 1081, 4, {kOp4}, {.total_level = 20});
    KeyOn(chip, 0);
    const auto samples = RenderFrames(chip, 2000);
    // The peak bound rules out passing by silence, since silent samples are trivially multiples of
    // 32.
    EXPECT_GT(PeakLeft(samples), 1000);
    // Every sample must be a multiple of 32, i.e. have its low five bits clear.
    for (const StereoSample& s : samples) ASSERT_EQ(s.left % 32, 0) << s.left;
}

}  // namespace
}  // namespace arcsnd::chips
