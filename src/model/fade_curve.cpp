// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/fade_curve.h"

#include <cmath>

int32_t FadeCurveLevel(int32_t rem_ms, int32_t fade_length_ms) {
    const int64_t p = (static_cast<int64_t>(rem_ms) - kFadeSilentLastMs) * 100 /
                      (fade_length_ms - kFadeSilentLastMs);
    const double factor = 10.0 - 9.0 * static_cast<double>(p) / 100.0;
    return 100 - static_cast<int32_t>(std::trunc(100.0 * std::log10(factor)));
}
