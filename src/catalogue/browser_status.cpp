// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/browser_status.h"

#include <algorithm>

int32_t ProgressMaximum(int32_t game_count) { return std::max(game_count, 1); }

std::string CountAccessibleText(const std::string& caption, int32_t count) {
    return caption + ": " + std::to_string(count);
}
