// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/settings.h"

// Whether a WAV file name pattern names at least one of %ZIP, %GDSC, %TNUM,
// %SDSC and %ORDR (upper case, as the name builder matches them). A pattern
// without one would give every recording the same name.
bool WavPatternHasPlaceholder(std::string_view pattern);

// The notice shown when the options are accepted, comparing the sample rate
// and language with those the dialog was shown with; empty when neither
// changed. Both take effect only at the next start.
std::string RestartNotice(int32_t shown_rate, int32_t rate, Language shown_language,
                          Language language);
