// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

class QWidget;

// Runs `work` once, from the event loop, right after the first of `widgets`
// has been painted and every other one of them that is visible by then has
// been painted too: start-up work the user does not see yet waits until the
// windows are on screen. Nothing runs when the first widget goes before it is
// painted.
void RunAfterFirstPaint(const std::vector<QWidget*>& widgets, std::function<void()> work);
