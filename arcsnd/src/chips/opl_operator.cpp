// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/opl_operator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chips/sound_chip.h"

namespace arcsnd::chips::opl {

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

// Each group of four rates halves the time of the group before; within a
// group the four times are the data sheets' first row.
double HalvingTime(const double (&first_row)[4], int rate) {
    return first_row[rate & 3] / std::exp2((rate >> 2) - 1);
}

EnvelopeRateTable BuildRates(double (*attack_ms)(int), double (*decay_ms)(int),
                             double reference_rate_hz) {
    EnvelopeRateTable table;
    for (int rate = 0; rate < 64; ++rate) {
        const double attack_samples = attack_ms(rate) * reference_rate_hz / 1000.0;
        if (std::isinf(attack_samples)) {
            table.attack_keep[rate] = 1ull << 32;
        } else if (attack_samples < 1.0) {
            table.attack_keep[rate] = 0;
        } else {
            // From 511 steps down to below one step in the documented time.
            const double keep = std::exp(-std::log(511.0) / attack_samples);
            table.attack_keep[rate] = static_cast<uint64_t>(keep * 4294967296.0);
        }
        const double decay_samples = decay_ms(rate) * reference_rate_hz / 1000.0;
        if (!std::isinf(decay_samples)) {
            const double step = 512.0 * (1 << kEnvelopeStepShift) / std::max(decay_samples, 1.0);
            table.decay_step[rate] = static_cast<uint32_t>(std::lround(step));
        }
    }
    return table;
}

// The OPLL data sheet's decay table is not at hand: its decay runs at the
// OPL's documented speed per dB, the simplest faithful choice for the same cell.
double OpllDecayTimeMs(int rate) { return OplDecayTimeMs(rate); }

}  // namespace

double OplAttackTimeMs(int rate) {
    static constexpr double kFirstRow[4] = {2826.24, 2252.80, 1884.16, 1597.44};
    static constexpr double kFastRows[3][4] = {
        {1.40, 1.12, 0.92, 0.80}, {0.70, 0.56, 0.46, 0.42}, {0.38, 0.30, 0.24, 0.20}};
    if (rate < 4) return kInfinite;
    if (rate >= 60) return 0.0;
    if (rate >= 48) return kFastRows[(rate - 48) >> 2][rate & 3];
    return HalvingTime(kFirstRow, rate);
}

double OplDecayTimeMs(int rate) {
    static constexpr double kFirstRow[4] = {39280.64, 31416.32, 26173.44, 22446.08};
    if (rate < 4) return kInfinite;
    if (rate >= 60) return 2.40;
    return HalvingTime(kFirstRow, rate);
}

double OpllAttackTimeMs(int rate) {
    static constexpr double kFirstRow[4] = {1730.15, 1400.60, 1153.43, 988.66};
    static constexpr double kFastRows[3][4] = {
        {0.84, 0.70, 0.60, 0.54}, {0.50, 0.42, 0.34, 0.30}, {0.28, 0.22, 0.18, 0.14}};
    if (rate < 4) return kInfinite;
    if (rate >= 60) return 0.0;
    if (rate >= 48) return kFastRows[(rate - 48) >> 2][rate & 3];
    return HalvingTime(kFirstRow, rate);
}

const EnvelopeRateTable& OplRates() {
    static const EnvelopeRateTable table =
        BuildRates(OplAttackTimeMs, OplDecayTimeMs, kOplReferenceRateHz);
    return table;
}

const EnvelopeRateTable& OpllRates() {
    static const EnvelopeRateTable table =
        BuildRates(OpllAttackTimeMs, OpllDecayTimeMs, kOpllReferenceRateHz);
    return table;
}

int KeyScaleAttenuation(int fnum_top4, int block) {
    static constexpr int kTopBlock[16] = {0,  24, 32, 37, 40, 43, 45, 47,
                                          48, 50, 51, 52, 53, 54, 55, 56};
    return std::max(0, kTopBlock[fnum_top4 & 15] - 8 * (7 - block));
}

namespace {

int EffectiveRate(int rate, int key_scaling) {
    return rate == 0 ? 0 : std::min(63, rate * 4 + key_scaling);
}

}  // namespace

void UpdateRates(Operator& op, const EnvelopeRateTable& rates, int key_code) {
    const int key_scaling = op.key_scale_rate ? key_code : key_code >> 2;
    op.attack_keep = rates.attack_keep[EffectiveRate(op.attack_rate, key_scaling)];
    op.decay_step = rates.decay_step[EffectiveRate(op.decay_rate, key_scaling)];
    op.release_step = rates.decay_step[EffectiveRate(op.release_rate, key_scaling)];
}

void SetKeySource(Operator& op, uint8_t source, bool on) {
    const uint8_t before = op.key_sources;
    op.key_sources = on ? (before | source) : (before & ~source);
    if (before == 0 && op.key_sources != 0) {
        op.phase = 0;
        op.stage = EnvelopeStage::kAttack;
        if (op.attack_keep == 0) {
            op.envelope = 0;
            op.stage = EnvelopeStage::kDecay;
        }
    } else if (before != 0 && op.key_sources == 0 && op.stage != EnvelopeStage::kOff) {
        op.stage = EnvelopeStage::kRelease;
    }
}

void ModulationLfo::SetDepths(int tremolo_tenth_db, int vibrato_cents) {
    tremolo_tenth_db_ = tremolo_tenth_db;
    vibrato_cents_ = vibrato_cents;
}

void ModulationLfo::Reset() {
    tremolo_position_ = 0;
    vibrato_position_ = 0;
    tremolo_attenuation_ = 0;
    vibrato_factor_ = 1u << 16;
}

void ModulationLfo::Step() {
    // Periods in samples: 3.7 Hz and 6.4 Hz at the reference 50 kHz.
    constexpr uint32_t kTremoloPeriod = 13514;
    constexpr uint32_t kVibratoPeriod = 7812;
    if (++tremolo_position_ == kTremoloPeriod) tremolo_position_ = 0;
    if (++vibrato_position_ == kVibratoPeriod) vibrato_position_ = 0;

    // Triangle 0 -> peak -> 0; the attenuation unit is 0.1875 dB.
    const uint32_t half_tremolo = kTremoloPeriod / 2;
    const uint32_t rise =
        tremolo_position_ < half_tremolo ? tremolo_position_ : kTremoloPeriod - tremolo_position_;
    tremolo_attenuation_ =
        rise * static_cast<uint32_t>(tremolo_tenth_db_) * 16 / 3 / (half_tremolo * 10);

    // Triangle -1 -> +1 -> -1 around the note; 2^(c/1200) ~ 1 + c ln2 / 1200.
    const int32_t quarter = kVibratoPeriod / 4;
    int32_t position = static_cast<int32_t>(vibrato_position_);
    int32_t swing = position < quarter       ? position
                    : position < 3 * quarter ? 2 * quarter - position
                                             : position - 4 * quarter;
    const double cents = static_cast<double>(vibrato_cents_) * swing / quarter;
    vibrato_factor_ =
        static_cast<uint32_t>(std::lround(65536.0 * (1.0 + cents * 0.69314718 / 1200.0)));
}

std::vector<std::string> VoiceNames() {
    std::vector<std::string> names = NumberedVoiceNames("FM", 9);
    for (const char* drum : {"Bass drum", "Snare drum", "Tom", "Top cymbal", "Hi-hat"}) {
        names.push_back(drum);
    }
    return names;
}

}  // namespace arcsnd::chips::opl
