// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chips/fm_tables.h"

// The two-operator FM cell the OPL family shares (YM3526, YM3812, YM2413):
// phase generator, envelope generator and the operator's output through the
// shared log-sine and exponent tables. Plain data with inline steps, so that
// a core renders without a virtual call per sample.
namespace arcsnd::chips::opl {

// Attenuation unit of the envelope: 0.1875 dB, 512 steps = 96 dB. Eight units
// of the log-sine tables (1/256 of a halving) make one step.
inline constexpr int kEnvelopeStepShift = 16;
inline constexpr uint32_t kEnvelopeMax = 511u << kEnvelopeStepShift;
inline constexpr uint32_t kSilentAttenuation = 511;
// Attenuation units of the data sheets' steps.
inline constexpr uint32_t kTotalLevelUnits = 4;     // 0.75 dB
inline constexpr uint32_t kSustainLevelUnits = 16;  // 3 dB
// A phase cycle is 2^28 here: the chips' 20-bit counter with 8 more bits so
// that vibrato and low notes keep their precision. The top 10 bits index the sine.
inline constexpr int kPhaseIndexShift = 18;

enum class EnvelopeStage : uint8_t {
    kAttack,
    kDecay,
    kSustain,
    kRelease,
    kOff,
};

// The documented envelope times of one chip, turned into per-sample steps for
// each effective rate 0..63 (4 * rate + key scaling).
struct EnvelopeRateTable {
    // Fraction (of 2^32) of the attenuation kept each sample in the attack:
    // the attack falls exponentially in dB, so that the level rises fast first.
    // 2^32 keeps it all (rates 0..3 never rise), 0 jumps to full level.
    std::array<uint64_t, 64> attack_keep{};
    // Attenuation added each sample in decay and release, in 1/65536 steps.
    std::array<uint32_t, 64> decay_step{};
};

// Documented 0 -> 100 % attack and 0 -> 96 dB decay times in ms, at the
// reference clock each chip's data sheet gives them for.
double OplAttackTimeMs(int rate);
double OplDecayTimeMs(int rate);
double OpllAttackTimeMs(int rate);
// Reference output rates of those tables: 3.6 MHz / 72 and 3.579545 MHz / 72.
inline constexpr double kOplReferenceRateHz = 3600000.0 / 72.0;
inline constexpr double kOpllReferenceRateHz = 3579545.0 / 72.0;

const EnvelopeRateTable& OplRates();
const EnvelopeRateTable& OpllRates();

// Twice the frequency multiple for each MULT setting (0 is one half).
inline constexpr std::array<uint8_t, 16> kDoubledMultiple = {1,  2,  4,  6,  8,  10, 12, 14,
                                                             16, 18, 20, 20, 24, 24, 30, 30};

// Attenuation of the key scale level at 3 dB an octave, in 0.375 dB for the
// top four F-number bits at the highest block; each block lower is 3 dB less.
int KeyScaleAttenuation(int fnum_top4, int block);

enum class Waveform : uint8_t {
    kSine,
    kHalfSine,
    kAbsSine,
    kQuarterPulse,
};

struct Operator {
    // Settings, as the registers set them.
    uint8_t doubled_multiple = 2;
    bool tremolo = false;
    bool vibrato = false;
    bool sustained = false;  // EG-TYP: hold at the sustain level while keyed
    bool key_scale_rate = false;
    uint8_t attack_rate = 0;
    uint8_t decay_rate = 0;
    uint8_t release_rate = 0;
    uint32_t sustain_level = 0;  // attenuation units
    uint32_t total_level = 0;    // attenuation units (with the channel volume on the OPLL)
    uint32_t key_scale_level = 0;
    Waveform waveform = Waveform::kSine;

    // Derived from the settings and the channel's frequency.
    uint32_t phase_step = 0;
    uint64_t attack_keep = 0;
    uint32_t decay_step = 0;
    uint32_t release_step = 0;

    // State.
    uint32_t phase = 0;
    uint32_t envelope = kEnvelopeMax;
    EnvelopeStage stage = EnvelopeStage::kOff;
    uint8_t key_sources = 0;  // channel key, drum key, CSM: keyed while any is set
    int32_t feedback_history[2] = {0, 0};
};

// Recomputes the derived rates for the channel's key code (block * 2 + one
// F-number bit) from the chip's rate table.
void UpdateRates(Operator& op, const EnvelopeRateTable& rates, int key_code);

// Key sources are bits: the operator keys on when the first is set and keys
// off when the last is cleared.
void SetKeySource(Operator& op, uint8_t source, bool on);

inline void StepEnvelope(Operator& op) {
    switch (op.stage) {
        case EnvelopeStage::kAttack:
            op.envelope = static_cast<uint32_t>((op.envelope * op.attack_keep) >> 32);
            if (op.envelope < (1u << kEnvelopeStepShift)) {
                op.envelope = 0;
                op.stage = EnvelopeStage::kDecay;
            }
            return;
        case EnvelopeStage::kDecay:
            op.envelope += op.decay_step;
            if (op.envelope >= op.sustain_level << kEnvelopeStepShift) {
                op.envelope = op.sustain_level << kEnvelopeStepShift;
                // A percussive tone goes on falling at the release rate while keyed.
                op.stage = op.sustained ? EnvelopeStage::kSustain : EnvelopeStage::kRelease;
            }
            break;
        case EnvelopeStage::kSustain:
        case EnvelopeStage::kOff:
            return;
        case EnvelopeStage::kRelease:
            op.envelope += op.release_step;
            break;
    }
    if (op.envelope >= kEnvelopeMax) {
        op.envelope = kEnvelopeMax;
        if (op.stage == EnvelopeStage::kRelease) op.stage = EnvelopeStage::kOff;
    }
}

// The operator's signed output (peak fm::kFullLevel) for a phase offset in
// 1/1024 of a cycle and the tremolo attenuation of this sample.
inline int32_t OperatorOutput(const fm::FmTables& tables, const Operator& op, uint32_t phase_offset,
                              uint32_t tremolo_attenuation) {
    uint32_t attenuation = (op.envelope >> kEnvelopeStepShift) + op.total_level +
                           op.key_scale_level + (op.tremolo ? tremolo_attenuation : 0);
    if (attenuation >= kSilentAttenuation) return 0;
    uint32_t phase = ((op.phase >> kPhaseIndexShift) + phase_offset) & fm::kPhaseMask;
    switch (op.waveform) {
        case Waveform::kSine:
            break;
        case Waveform::kHalfSine:
            if (phase & 0x200) return 0;
            break;
        case Waveform::kAbsSine:
            phase &= 0x1ff;
            break;
        case Waveform::kQuarterPulse:
            if (phase & 0x100) return 0;
            phase &= 0xff;
            break;
    }
    return fm::SineLevel(tables, phase, attenuation << 3);
}

// Modulation an operator's output adds to the next one's phase: the full
// level is a modulation index of 4 pi (two cycles, 2048 phase steps).
inline int32_t ModulationOf(int32_t output) { return output >> 2; }

// Self-feedback of the first operator: FB 1..7 is pi/16 .. 4 pi at the full
// level of the mean of its last two outputs.
inline int32_t FeedbackOf(const Operator& op, int feedback) {
    if (feedback == 0) return 0;
    return (op.feedback_history[0] + op.feedback_history[1]) >> (10 - feedback);
}

// An operator's output at a given 10-bit phase instead of its own, for the
// drums whose phase is made of other sources.
inline int32_t OutputAtPhase(const fm::FmTables& tables, const Operator& op, uint32_t phase,
                             uint32_t tremolo_attenuation) {
    const uint32_t offset = (phase - (op.phase >> kPhaseIndexShift)) & fm::kPhaseMask;
    return OperatorOutput(tables, op, offset, tremolo_attenuation);
}

// The drums' noise: a 23-bit maximal-length shift register (x^23 + x^18 + 1),
// the generator's exact taps not being documented.
inline uint32_t StepNoise(uint32_t noise) {
    return ((noise << 1) | (((noise >> 22) ^ (noise >> 17)) & 1)) & 0x7fffff;
}

// Phases of the three noisy drums. The data sheets name their sources (the
// hi-hat's and cymbal's oscillators and the noise) but not how they mix:
// here the cymbal takes its sign from a ring of square partials of both
// oscillators, the hi-hat the same ring flipped by the noise, the snare its
// sign from the hi-hat oscillator with the noise shaking its phase.
struct DrumPhases {
    uint32_t hihat;
    uint32_t snare;
    uint32_t cymbal;
};

inline DrumPhases MixDrumPhases(const Operator& hihat, const Operator& cymbal, uint32_t noise) {
    const uint32_t hihat_phase = hihat.phase >> kPhaseIndexShift;
    const uint32_t cymbal_phase = cymbal.phase >> kPhaseIndexShift;
    const bool noisy = noise & 1;
    const bool metal = ((hihat_phase >> 7) ^ (cymbal_phase >> 5)) & 1;
    return {((metal != noisy) ? 0x200u : 0u) | (noisy ? 0xd0u : 0x34u),
            (((hihat_phase >> 8) & 1) ? 0x200u : 0x100u) ^ (noisy ? 0x100u : 0u),
            metal ? 0x300u : 0x100u};
}

// The low-frequency oscillators every operator with AM or VIB follows: a
// triangle tremolo of 3.7 Hz and a triangle vibrato of 6.4 Hz at the
// reference rate.
class ModulationLfo {
public:
    // Peak tremolo in tenths of a dB and peak vibrato in cents.
    void SetDepths(int tremolo_tenth_db, int vibrato_cents);
    void Reset();
    void Step();
    uint32_t TremoloAttenuation() const { return tremolo_attenuation_; }
    // Phase step scaled by the vibrato of this sample.
    uint32_t Vibrate(uint32_t phase_step) const {
        return static_cast<uint32_t>((static_cast<uint64_t>(phase_step) * vibrato_factor_) >> 16);
    }

private:
    uint32_t tremolo_position_ = 0;
    uint32_t vibrato_position_ = 0;
    int tremolo_tenth_db_ = 10;
    int vibrato_cents_ = 7;
    uint32_t tremolo_attenuation_ = 0;
    uint32_t vibrato_factor_ = 1u << 16;
};

// Advances the operator's phase by its step, vibrato applied when enabled.
inline void StepPhase(Operator& op, const ModulationLfo& lfo) {
    op.phase += op.vibrato ? lfo.Vibrate(op.phase_step) : op.phase_step;
}

// The voices as the OPL family names them: nine melodic voices, then the
// five of the rhythm mode.
std::vector<std::string> VoiceNames();

}  // namespace arcsnd::chips::opl
