// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Tag text as it comes from a music file made printable for XML and for one
// line of a list: valid UTF-8 is kept, other bytes are read as Latin-1; control
// characters become blanks; blanks around are removed.
std::string CleanTagText(std::string_view raw);

bool IsValidUtf8(std::string_view text);

// The first year (four digits, 1900 to 2099) in a date or copyright text.
std::string YearIn(std::string_view text);

// A copyright text without its year and the punctuation around it:
// "(C) 1988 Capcom" gives "Capcom".
std::string MakerIn(std::string_view copyright);
