// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits `text` at TAB characters: every TAB ends a field and the text after
// the last TAB is the last field, so N TABs give N + 1 fields, empty ones
// included (an empty text gives one empty field). No quoting, no trimming.
std::vector<std::string> SplitTabFields(std::string_view text);
