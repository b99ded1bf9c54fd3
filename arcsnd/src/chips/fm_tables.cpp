// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/fm_tables.h"

#include <cmath>
#include <numbers>

namespace arcsnd::chips::fm {

namespace {

FmTables BuildTables() {
    FmTables tables;
    for (int i = 0; i < kQuarterSineSteps; ++i) {
        const double angle = (i + 0.5) * std::numbers::pi / (2.0 * kQuarterSineSteps);
        tables.log_sine[i] =
            static_cast<uint16_t>(std::lround(-std::log2(std::sin(angle)) * 256.0));
        tables.exponent[i] =
            static_cast<uint16_t>(std::lround((std::exp2(i / 256.0) - 1.0) * 1024.0));
    }
    return tables;
}

}  // namespace

const FmTables& Tables() {
    static const FmTables tables = BuildTables();
    return tables;
}

}  // namespace arcsnd::chips::fm
