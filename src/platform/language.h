// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Interface and list language; the numbers are the stored codes (2 is unused).
// It lives on the lowest floor because the text codecs pick their code page by it.
enum class Language : int32_t {
    EN = 0,
    JP = 1,
    CN = 3,
};
