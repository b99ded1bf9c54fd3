// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class LegacyCharset {
    kShiftJis,  // as Windows writes it (code page 932)
    kGb2312,
};

// Converts UTF-8 text to the bytes of `charset` through the C library's
// iconv. Empty when a character has no code there or the text is not UTF-8.
std::optional<std::string> EncodeLegacy(std::string_view utf8, LegacyCharset charset);
