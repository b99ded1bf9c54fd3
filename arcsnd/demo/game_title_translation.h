// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Localized forms (UTF-8) of an English game title, as a Japanese or Chinese
// release would show it. Words the built-in vocabulary knows are translated;
// in Japanese every other word gets a katakana reading, in Chinese it stays in
// Latin letters. A region note in parentheses at the end ("(Japan)") is
// translated as a whole.

std::string JapaneseGameTitle(std::string_view english);

// Empty when not one word of the title could be translated.
std::string ChineseGameTitle(std::string_view english);
