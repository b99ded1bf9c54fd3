// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "chips/fm_operator.h"

namespace arcsnd::chips::fm {

// A voice's operators in the order the algorithms name them: M1, C1, M2, C2
// on the OPM, operators 1, 2, 3, 4 on the OPN. The register banks list them
// M1, M2, C1, C2 (OPN: 1, 3, 2, 4); this maps a bank index to our order.
inline constexpr std::array<int, 4> kOperatorOfRegisterSlot = {0, 2, 1, 3};

// A voice's output is clipped to the signed 14 bits of the chips' accumulator.
inline constexpr int32_t kVoiceLimit = 8191;

struct Voice {
    std::array<Operator, 4> operators{};
    uint8_t algorithm = 0;
    uint8_t feedback = 0;
    bool left = true;
    bool right = true;
    bool muted = false;
    // When set, the last operator plays this noise level (OPM voice 8)
    // instead of its sine, shaped by its envelope.
    bool noise_carrier = false;
    bool noise_high = false;

    // One sample of the voice, clipped; `am` is the tremolo in envelope steps
    // for operators that take it. Operators are computed in algorithm order
    // with this sample's modulator outputs: the chips' one-sample pipeline
    // delays between some operators are not modelled.
    int32_t Compute(const FmTables& tables, int am) {
        Operator& op1 = operators[0];
        const int32_t feedback_phase =
            feedback ? (op1.last_output + op1.previous_output) >> (10 - feedback) : 0;
        const int32_t o1 = op1.Compute(tables, feedback_phase, am);
        op1.previous_output = op1.last_output;
        op1.last_output = o1;

        // A modulator's 14-bit output moves the 10-bit phase by half its value.
        int32_t out = 0;
        switch (algorithm) {
            case 0: {
                const int32_t o2 = Mod(tables, 1, o1, am);
                const int32_t o3 = Mod(tables, 2, o2, am);
                out = Carrier(tables, o3, am);
                break;
            }
            case 1: {
                const int32_t o2 = Mod(tables, 1, 0, am);
                const int32_t o3 = Mod(tables, 2, o1 + o2, am);
                out = Carrier(tables, o3, am);
                break;
            }
            case 2: {
                const int32_t o2 = Mod(tables, 1, 0, am);
                const int32_t o3 = Mod(tables, 2, o2, am);
                out = Carrier(tables, o1 + o3, am);
                break;
            }
            case 3: {
                const int32_t o2 = Mod(tables, 1, o1, am);
                const int32_t o3 = Mod(tables, 2, 0, am);
                out = Carrier(tables, o2 + o3, am);
                break;
            }
            case 4: {
                const int32_t o2 = Mod(tables, 1, o1, am);
                const int32_t o3 = Mod(tables, 2, 0, am);
                out = o2 + Carrier(tables, o3, am);
                break;
            }
            case 5:
                out = Mod(tables, 1, o1, am) + Mod(tables, 2, o1, am) + Carrier(tables, o1, am);
                break;
            case 6:
                out = Mod(tables, 1, o1, am) + Mod(tables, 2, 0, am) + Carrier(tables, 0, am);
                break;
            default:
                out = o1 + Mod(tables, 1, 0, am) + Mod(tables, 2, 0, am) + Carrier(tables, 0, am);
                break;
        }
        if (out > kVoiceLimit) return kVoiceLimit;
        if (out < -kVoiceLimit) return -kVoiceLimit;
        return out;
    }

    // Advances every operator's phase by its step, `pitch_ratio_q16` applied
    // (1 << 16 when there is no vibrato).
    void AdvancePhases(uint32_t pitch_ratio_q16) {
        if (pitch_ratio_q16 == (1u << 16)) {
            for (Operator& op : operators) op.phase += op.phase_step;
            return;
        }
        for (Operator& op : operators) {
            op.phase += static_cast<uint32_t>(
                (static_cast<uint64_t>(op.phase_step) * pitch_ratio_q16) >> 16);
        }
    }

    void ClockEnvelopes(uint32_t tick) {
        for (Operator& op : operators) op.ClockEnvelope(tick);
    }

    bool Silent() const {
        for (const Operator& op : operators) {
            if (!op.Silent()) return false;
        }
        return true;
    }

private:
    int32_t Mod(const FmTables& tables, int index, int32_t modulator_sum, int am) {
        return operators[index].Compute(tables, modulator_sum >> 1, am);
    }

    int32_t Carrier(const FmTables& tables, int32_t modulator_sum, int am) {
        if (!noise_carrier) return Mod(tables, 3, modulator_sum, am);
        Operator& op = operators[3];
        int attenuation = op.EnvelopeOutput() + (op.total_level << 3) + (op.am_enabled ? am : 0);
        if (attenuation > kMaxEnvelope) attenuation = kMaxEnvelope;
        const int32_t level = AttenuationToLevel(tables, static_cast<uint32_t>(attenuation) << 2);
        return noise_high ? level : -level;
    }
};

}  // namespace arcsnd::chips::fm
