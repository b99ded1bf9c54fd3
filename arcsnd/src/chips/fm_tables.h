// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The two ROM tables every Yamaha FM operator computes with: a quarter sine in
// logarithmic form and the exponent that turns a log attenuation back into a
// linear level. Working in logs lets the chip add the envelope and total level
// to the sine instead of multiplying; one exponent step at the end does it.
//
// Units: an attenuation counts 1/256 of a halving (256 = -6.02 dB). A phase is
// 10 bits a full wave (1024 steps), the quarter 256 steps.
namespace arcsnd::chips::fm {

inline constexpr int kQuarterSineSteps = 256;
inline constexpr uint32_t kPhaseMask = 1023;
// Attenuation of one halving of the level.
inline constexpr uint32_t kOctaveAttenuation = 256;
// Linear level of an operator at no attenuation: ((1024 + 1018) << 2), the
// peak the engine's "one voice near +-8192" rule is built on.
inline constexpr int32_t kFullLevel = 8168;

struct FmTables {
    // -log2(sin((i + 0.5) * pi / 512)) * 256, rounded: attenuation of the
    // quarter wave at phase step i (2137 at the zero crossing down to 0 at the peak).
    std::array<uint16_t, kQuarterSineSteps> log_sine{};
    // (2^(i / 256) - 1) * 1024, rounded: the mantissa of 2^x for the fraction
    // i / 256 (0..1018).
    std::array<uint16_t, kQuarterSineSteps> exponent{};
};

// Built once, on first use; cores keep the reference.
const FmTables& Tables();

// Attenuation of |sin| at a 10-bit phase: the quarter table read forwards in
// the first and third quarters and backwards in the second and fourth.
inline uint32_t LogSineAttenuation(const FmTables& tables, uint32_t phase) {
    uint32_t step = phase & 0xff;
    if (phase & 0x100) step ^= 0xff;
    return tables.log_sine[step];
}

// 2^(-attenuation / 256) scaled to kFullLevel: the mantissa from the table,
// the whole halvings as a right shift. Zero from 13 halvings on.
inline int32_t AttenuationToLevel(const FmTables& tables, uint32_t attenuation) {
    const uint32_t halvings = attenuation >> 8;
    if (halvings >= 13) return 0;
    const int32_t mantissa = 1024 + tables.exponent[0xff - (attenuation & 0xff)];
    return (mantissa << 2) >> halvings;
}

// The signed operator output for a 10-bit phase and an extra attenuation
// (envelope plus total level, in the same units): negative in the second half.
inline int32_t SineLevel(const FmTables& tables, uint32_t phase, uint32_t attenuation) {
    const int32_t level =
        AttenuationToLevel(tables, LogSineAttenuation(tables, phase) + attenuation);
    return (phase & 0x200) ? -level : level;
}

}  // namespace arcsnd::chips::fm
