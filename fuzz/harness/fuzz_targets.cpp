// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_targets.h"

#include <array>

namespace {

// The names must be unique, since FindFuzzTarget returns the first exact match.
constexpr std::array<FuzzTarget, 9> kTargets{{
    {"settings", FuzzSettingsFile},
    {"track_list", FuzzTrackList},
    {"titles", FuzzTitleTable},
    {"theme_values", FuzzThemeValues},
    {"status_cache", FuzzStatusCache},
    {"zip_audit", FuzzZipAudit},
    {"theme_bitmap", FuzzThemeBitmap},
    {"dat", FuzzDatFile},
    {"zip_fast", FuzzZipFastPath},
}};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() { return kTargets; }

// Linear search by exact name over the table; returns nullptr when no name matches.
const FuzzTarget* FindFuzzTarget(std::string_view name) {
    for (const FuzzTarget& target : kTargets) {
        if (target.name == name) return &target;
    }
    return nullptr;
}
