#pragma once

#include <functional>

class QWidget;

// Runs `work` once, from the event loop, right after `widget` has first been
// painted: start-up work the user does not see yet waits until the window is
// on screen. Nothing runs when the widget goes before it is painted.
void RunAfterFirstPaint(QWidget* widget, std::function<void()> work);
