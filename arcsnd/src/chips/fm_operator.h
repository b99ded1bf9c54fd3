// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "chips/fm_tables.h"

// The four-operator FM voice of the OPM and OPN families: phase generator
// (frequency, detune, multiple), envelope generator (attack, first and second
// decay, release, key scaling, SSG-EG), feedback and the eight algorithms.
// Everything here is inline: the chip cores call it once a sample per operator.
namespace arcsnd::chips::fm {

// Envelope attenuation: 10 bits, 0.09375 dB a step (1023 is silence).
inline constexpr int kMaxEnvelope = 0x3ff;
// Where an SSG-EG cycle ends: 48 dB into the decay.
inline constexpr int kSsgCycleEnd = 0x200;
// One step of a 20-bit phase counter (the unit of the detune table) in our
// 32-bit phase.
inline constexpr int kPhaseFractionShift = 12;

enum class EnvelopeStage : uint8_t {
    kAttack,
    kDecay,
    kSustain,
    kRelease,
};

// The documented detune table (DT1 on OPM, DT on OPN): phase counter steps
// added for each 5-bit key code and detune 1..3; detune 4..7 subtract them.
inline constexpr std::array<std::array<uint8_t, 32>, 4> kDetuneSteps = {{
    {},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2,
     2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
    {1, 1, 1, 1, 2, 2, 2, 2,  2,  3,  3,  3,  4,  4,  4,  5,
     5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
    {2, 2, 2, 2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,
     8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
}};

// Envelope steps a rate adds on its update ticks. Rates below 48 update
// every 2^(11 - rate/4) ticks with one of four 8-tick patterns (averaging
// 4/8, 5/8, 6/8, 7/8 of a step); rates from 48 on update every tick with the
// same patterns doubled each four rates.
inline constexpr std::array<std::array<uint8_t, 8>, 4> kSlowRatePatterns = {{
    {0, 1, 0, 1, 0, 1, 0, 1},
    {0, 1, 0, 1, 1, 1, 0, 1},
    {0, 1, 1, 1, 0, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 1},
}};
inline constexpr std::array<std::array<uint8_t, 8>, 4> kFastRatePatterns = {{
    {1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 2, 1, 1, 1, 2},
    {1, 2, 1, 2, 1, 2, 1, 2},
    {1, 2, 2, 2, 1, 2, 2, 2},
}};

// Envelope steps of `rate` (0..63) at global envelope tick `tick`; 0 when the
// rate does not update on this tick.
inline int EnvelopeIncrement(int rate, uint32_t tick) {
    if (rate < 2) return 0;  // rates 0 and 1 hold
    if (rate < 48) {
        const int shift = 11 - (rate >> 2);
        if (tick & ((1u << shift) - 1)) return 0;
        return kSlowRatePatterns[rate & 3][(tick >> shift) & 7];
    }
    if (rate >= 60) return 8;
    return kFastRatePatterns[rate & 3][tick & 7] << ((rate - 48) >> 2);
}

// The 6-bit rate a 5-bit rate register gives: doubled, plus the key scaling
// of the voice's 5-bit key code; a rate register of 0 stays 0.
inline int EffectiveRate(int rate_register, int key_code, int key_scale) {
    if (rate_register == 0) return 0;
    const int rate = 2 * rate_register + (key_code >> (3 - key_scale));
    return rate > 63 ? 63 : rate;
}

// The six operator registers the OPM and the OPN family share; the chips lay
// them out in this order and differ only in their addresses.
enum class OperatorRegister {
    kDetuneMultiple,
    kTotalLevel,
    kKeyScaleAttack,
    kAmDecay,
    kSustainRate,
    kSustainLevelRelease,
};

struct Operator {
    // Registers.
    uint8_t multiple = 0;
    uint8_t detune = 0;
    uint8_t total_level = 0;  // 0.75 dB a step
    uint8_t key_scale = 0;
    uint8_t attack_rate = 0;
    uint8_t decay_rate = 0;
    uint8_t sustain_rate = 0;
    uint8_t release_rate = 0;  // 4 bits
    uint8_t sustain_level = 0;
    uint8_t ssg_mode = 0;  // OPN: bit 3 on, bit 2 attack (inverted), bit 1 alternate, bit 0 hold
    bool am_enabled = false;

    // Phase generator.
    uint32_t phase = 0;       // one cycle is 2^32
    uint32_t phase_step = 0;  // per sample, detune and multiple applied
    uint8_t key_code = 0;     // 5 bits: octave and the top of the note

    // Envelope generator.
    EnvelopeStage stage = EnvelopeStage::kRelease;
    int16_t envelope = kMaxEnvelope;
    bool key_on = false;
    bool ssg_inverted = false;
    bool ssg_held = false;
    std::array<uint8_t, 4> stage_rates{};  // effective rate of each stage

    // Output of the last two samples, for the first operator's feedback.
    int32_t last_output = 0;
    int32_t previous_output = 0;

    void UpdateRates() {
        stage_rates[0] = EffectiveRate(attack_rate, key_code, key_scale);
        stage_rates[1] = EffectiveRate(decay_rate, key_code, key_scale);
        stage_rates[2] = EffectiveRate(sustain_rate, key_code, key_scale);
        stage_rates[3] = EffectiveRate(release_rate * 2 + 1, key_code, key_scale);
    }

    // A write to one of the shared registers. True when detune or multiple
    // changed, so the voice must set the operator's frequency again.
    bool Write(OperatorRegister reg, int value) {
        switch (reg) {
            case OperatorRegister::kDetuneMultiple:
                detune = (value >> 4) & 7;
                multiple = value & 15;
                return true;
            case OperatorRegister::kTotalLevel:
                total_level = value & 0x7f;
                return false;
            case OperatorRegister::kKeyScaleAttack:
                key_scale = static_cast<uint8_t>(value >> 6);
                attack_rate = value & 0x1f;
                break;
            case OperatorRegister::kAmDecay:
                am_enabled = (value & 0x80) != 0;
                decay_rate = value & 0x1f;
                break;
            case OperatorRegister::kSustainRate:
                sustain_rate = value & 0x1f;
                break;
            case OperatorRegister::kSustainLevelRelease:
                sustain_level = static_cast<uint8_t>(value >> 4);
                release_rate = value & 15;
                break;
        }
        UpdateRates();
        return false;
    }

    int SustainAttenuation() const {
        // Each step is 3 dB; the last jumps to 93 dB.
        return sustain_level == 15 ? 0x3e0 : sustain_level << 5;
    }

    // The phase step from the frequency's base step (32-bit phase units per
    // sample, before detune and multiple).
    void SetFrequency(uint32_t base_step, uint8_t new_key_code) {
        if (new_key_code != key_code) {
            key_code = new_key_code;
            UpdateRates();
        }
        const uint32_t detune_steps = static_cast<uint32_t>(kDetuneSteps[detune & 3][key_code])
                                      << kPhaseFractionShift;
        const uint32_t detuned = (detune & 4) ? base_step - detune_steps : base_step + detune_steps;
        phase_step = multiple == 0 ? detuned / 2 : detuned * multiple;
    }

    void KeyOn() {
        if (key_on) return;
        key_on = true;
        phase = 0;
        ssg_inverted = (ssg_mode & 0xc) == 0xc;
        ssg_held = false;
        StartAttack();
    }

    void KeyOff() {
        if (!key_on) return;
        key_on = false;
        if (SsgOn() && ssg_inverted) envelope = (kSsgCycleEnd - envelope) & kMaxEnvelope;
        ssg_inverted = false;
        stage = EnvelopeStage::kRelease;
    }

    bool SsgOn() const { return (ssg_mode & 8) != 0; }

    void StartAttack() {
        stage = EnvelopeStage::kAttack;
        if (stage_rates[0] >= 62) {
            envelope = 0;
            stage = EnvelopeStage::kDecay;
        }
    }

    // One envelope tick (every third sample on these chips).
    void ClockEnvelope(uint32_t tick) {
        if (SsgOn() && stage != EnvelopeStage::kRelease) ClockSsgCycle();
        if (stage == EnvelopeStage::kDecay && envelope >= SustainAttenuation()) {
            stage = EnvelopeStage::kSustain;
        }
        const int increment = EnvelopeIncrement(stage_rates[static_cast<int>(stage)], tick);
        if (increment == 0) return;
        if (stage == EnvelopeStage::kAttack) {
            // Each step closes 1/16 of the remaining distance (at least one step).
            envelope += (~envelope * increment) >> 4;
            if (envelope <= 0) {
                envelope = 0;
                stage = EnvelopeStage::kDecay;
            }
            return;
        }
        if (SsgOn() && stage != EnvelopeStage::kRelease) {
            if (ssg_held || envelope >= kSsgCycleEnd) return;
            envelope += 4 * increment;  // SSG-EG decays run four times as fast
        } else {
            envelope += increment;
        }
        if (envelope > kMaxEnvelope) envelope = kMaxEnvelope;
    }

    // The end of an SSG-EG cycle: hold, or start the next one (alternating
    // the direction if asked).
    void ClockSsgCycle() {
        if (ssg_held || envelope < kSsgCycleEnd || stage == EnvelopeStage::kAttack) return;
        if (ssg_mode & 2) ssg_inverted = !ssg_inverted;
        if (ssg_mode & 1) {
            ssg_held = true;
            envelope = ssg_inverted ? kSsgCycleEnd : kMaxEnvelope;
            return;
        }
        StartAttack();
    }

    // The attenuation the envelope gives now (SSG-EG inversion applied).
    int EnvelopeOutput() const {
        if (SsgOn() && ssg_inverted) return (kSsgCycleEnd - envelope) & kMaxEnvelope;
        return envelope;
    }

    // One sample: the sine at this phase plus `modulation` (10-bit phase
    // units), attenuated by envelope, total level and `am` (envelope steps).
    int32_t Compute(const FmTables& tables, int32_t modulation, int am) {
        int attenuation = EnvelopeOutput() + (total_level << 3) + (am_enabled ? am : 0);
        if (attenuation > kMaxEnvelope) attenuation = kMaxEnvelope;
        const uint32_t sine_phase = (phase >> 22) + static_cast<uint32_t>(modulation);
        return SineLevel(tables, sine_phase & kPhaseMask, static_cast<uint32_t>(attenuation) << 2);
    }

    // True once the operator can no longer be heard until its next key-on.
    bool Silent() const { return !key_on && envelope >= kMaxEnvelope; }
};

}  // namespace arcsnd::chips::fm
