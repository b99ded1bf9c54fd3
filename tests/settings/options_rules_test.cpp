// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/options_rules.h"

#include <gtest/gtest.h>

TEST(OptionsRules, APatternNeedsOneUpperCasePlaceholder) {
    const struct {
        const char* pattern;
        bool accepted;
    } cases[] = {
        {"%TNUM", true},  {"x%ZIPy", true},      {"%GDSC", true},
        {"%SDSC", true},  {"%ORDR", true},       {"", false},
        {"track", false}, {"%tnum %Zip", false}, {"% ZIP %TNU", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(c.accepted, WavPatternHasPlaceholder(c.pattern));
    }
}

TEST(OptionsRules, RestartNoticeNamesWhatChanged) {
    const struct {
        int32_t rate;
        Language language;
        std::string notice;
    } cases[] = {
        {44100, Language::EN, ""},
        {48000, Language::EN, "New sample rate takes effect after you restart Wicket.  "},
        {44100, Language::JP, "New language setting takes effect after you restart Wicket.  "},
        {8000, Language::CN,
         "New sample rate and language setting take effect after you restart Wicket.  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(c.notice, RestartNotice(44100, c.rate, Language::EN, c.language));
    }
}
