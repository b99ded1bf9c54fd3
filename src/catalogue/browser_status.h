// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The range of the rescan progress bar for `game_count` games: 0 games still
// give a range, as an empty one shows a busy animation instead of an empty bar.
int32_t ProgressMaximum(int32_t game_count);

// What a screen reader reads for one of the browser's counts: its caption
// with the number ("Total: 46").
std::string CountAccessibleText(const std::string& caption, int32_t count);
