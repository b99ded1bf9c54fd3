// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/fm_tables.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace arcsnd::chips::fm {
namespace {

TEST(FmTables, EndpointsMatchTheRomFormulas) {
    const FmTables& tables = Tables();
    EXPECT_EQ(tables.log_sine[0], 2137);  // near the zero crossing
    EXPECT_EQ(tables.log_sine[255], 0);   // at the peak
    EXPECT_EQ(tables.exponent[0], 0);
    EXPECT_EQ(tables.exponent[255], 1018);
    for (int i = 1; i < kQuarterSineSteps; ++i) {
        EXPECT_LE(tables.log_sine[i], tables.log_sine[i - 1]) << i;
        EXPECT_GE(tables.exponent[i], tables.exponent[i - 1]) << i;
    }
}

// The whole path log-sine -> exponent must give back a sine within the
// tables' rounding, with the sign and mirroring of each quarter right.
TEST(FmTables, SineLevelFollowsASineOverTheWholeWave) {
    const FmTables& tables = Tables();
    for (uint32_t phase = 0; phase < 1024; ++phase) {
        const double expected =
            kFullLevel * std::sin((phase + 0.5) * 2.0 * std::numbers::pi / 1024.0);
        EXPECT_NEAR(SineLevel(tables, phase, 0), expected, 8.0 + std::abs(expected) * 0.004)
            << phase;
    }
}

TEST(FmTables, EveryOctaveOfAttenuationHalvesTheLevel) {
    const FmTables& tables = Tables();
    EXPECT_EQ(AttenuationToLevel(tables, 0), kFullLevel);
    for (uint32_t octave = 1; octave < 13; ++octave) {
        EXPECT_EQ(AttenuationToLevel(tables, octave * kOctaveAttenuation), kFullLevel >> octave);
    }
    EXPECT_EQ(AttenuationToLevel(tables, 13 * kOctaveAttenuation), 0);
    EXPECT_EQ(AttenuationToLevel(tables, 100000), 0);
}

}  // namespace
}  // namespace arcsnd::chips::fm
