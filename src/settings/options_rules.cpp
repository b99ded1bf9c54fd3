// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/options_rules.h"

bool WavPatternHasPlaceholder(std::string_view pattern) {
    for (std::string_view placeholder : {"%ZIP", "%GDSC", "%TNUM", "%SDSC", "%ORDR"})
        if (pattern.find(placeholder) != std::string_view::npos) return true;
    return false;
}

std::string RestartNotice(int32_t shown_rate, int32_t rate, Language shown_language,
                          Language language) {
    const bool rate_changed = rate != shown_rate;
    const bool language_changed = language != shown_language;
    if (rate_changed && language_changed)
        return "New sample rate and language setting take effect after you restart Wicket.  ";
    if (rate_changed) return "New sample rate takes effect after you restart Wicket.  ";
    if (language_changed) return "New language setting takes effect after you restart Wicket.  ";
    return {};
}
