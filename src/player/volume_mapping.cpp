// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/volume_mapping.h"

#include <algorithm>

int32_t KnobLeftForVolume(int32_t volume, int32_t travel) {
    // Computed in 64 bits, since travel times the volume overflows 32 bits once the travel passes
    // 32768. For example, 32768 over a travel of 50 gives 1638400 / 65535 = 25.
    return static_cast<int32_t>(int64_t{travel} * std::clamp(volume, 0, kVolumeMax) / kVolumeMax);
}

int32_t VolumeForKnobLeft(int32_t knob_left, int32_t travel) {
    if (travel <= 0) return 0;
    const int64_t left = std::clamp(knob_left, 0, travel);
    // For example, a left of 25 over a travel of 50 gives (1638375 + 49) / 50 = 32768, which maps
    // back to 25; truncating would give 32767, which maps back to 24.
    return static_cast<int32_t>((left * kVolumeMax + travel - 1) / travel);
}

int32_t KnobGrabFor(int32_t x, int32_t knob_left, int32_t knob_width) {
    // The tests are strict, so a press exactly on the knob's left edge counts as off the knob and
    // is held by the middle.
    if (knob_left < x && x < knob_left + knob_width) return x - knob_left;
    return knob_width / 2;
}

int32_t KnobLeftForPointer(int32_t x, int32_t grab, int32_t travel) {
    return std::clamp(x - grab, 0, std::max(travel, 0));
}

int32_t SteppedVolume(int32_t volume, int32_t delta) {
    // The sum is taken in 64 bits, so a delta near the int32 limits cannot overflow before the
    // clamp.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{volume} + delta, 0, kVolumeMax));
}

QString VolumeHint(int32_t knob_left, int32_t travel, bool program_only) {
    // The place is not clamped here; the division is made only when the travel is positive.
    const int32_t percent = travel > 0 ? knob_left * 100 / travel : 0;
    QString hint = QString::asprintf("Volume: %d%%", percent);
    if (program_only) hint += " (Wicket only: no system mixer)";
    return hint;
}
