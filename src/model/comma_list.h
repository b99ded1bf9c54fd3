// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a comma list, working from the left. A field that begins with a double
// quote is a quoted string in which a doubled quote stands for one; the character
// after its closing quote is skipped whatever it is (normally the ","). Any other
// field runs up to the next ",". The remainder after the last "," is the last
// field, even when empty ("a," gives "a" and ""). An empty text gives an empty
// list. Nothing is trimmed; an unterminated quoted field runs to the end.
std::vector<std::string> SplitCommaList(std::string_view text);
