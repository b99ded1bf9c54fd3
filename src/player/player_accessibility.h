// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes the player window's custom-drawn controls known to screen readers:
// the switch icons as check boxes with a toggle action, the volume knob as a
// slider with a value, the read-outs and the level meter as texts. Call it
// before the controls are created; calling it again does nothing.
void InstallPlayerAccessibility();
