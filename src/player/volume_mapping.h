// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

// The volume control's arithmetic: a knob that travels over the control's
// width less its own, and a volume of 0..65535.

inline constexpr int32_t kVolumeMax = 65535;
inline constexpr int32_t kVolumeStep = 2048;  // one wheel notch or arrow key

struct KnobGeometry {
    int32_t control_width = 60;
    int32_t control_height = 20;
    int32_t knob_width = 10;

    constexpr int32_t Travel() const { return control_width - knob_width; }
};

// Knob left for a volume, truncating.
int32_t KnobLeftForVolume(int32_t volume, int32_t travel);

// Volume for a knob left. Rounded up, so that the knob placed again from the
// volume it wrote (when the mixer reports the change) stays where the mouse
// put it instead of slipping one pixel to the left.
int32_t VolumeForKnobLeft(int32_t knob_left, int32_t travel);

// Where the mouse holds the knob: the distance from the knob's left edge when
// pressed on the knob, otherwise the knob's middle comes under the mouse.
int32_t KnobGrabFor(int32_t x, int32_t knob_left, int32_t knob_width);

// Knob left that keeps the grabbed point under the mouse, within 0..travel.
int32_t KnobLeftForPointer(int32_t x, int32_t grab, int32_t travel);

// The volume after `delta`, within 0..65535.
int32_t SteppedVolume(int32_t volume, int32_t delta);

// "Volume: N%" for the knob's place; `program_only` says that it acts on
// this program's output alone because there is no system mixer to act on.
QString VolumeHint(int32_t knob_left, int32_t travel, bool program_only);
