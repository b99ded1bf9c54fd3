#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class LegacyCharset {
    kShiftJis,  // as Windows writes it (code page 932)
    kGb2312,
};

// Converts UTF-8 text to the bytes of `charset`. ASCII passes unchanged, kana
// are mapped by their code ranges, other characters through a table of those
// the demo library uses. Empty when a character has no code there.
std::optional<std::string> EncodeLegacy(std::string_view utf8, LegacyCharset charset);
