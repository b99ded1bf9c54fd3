// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A katakana reading (UTF-8) of an English word of ASCII letters, the way a
// foreign name is written in a Japanese title: "zorvak" gives a reading close
// to zo-o-va-kku. Rules of thumb, not a dictionary; case is ignored.
std::string KatakanaReading(std::string_view word);

// The same text with every katakana letter that has a hiragana twin replaced
// by it (the form a Japanese sort key takes).
std::string KatakanaToHiragana(std::string_view utf8);
