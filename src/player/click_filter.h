#pragma once

#include <functional>

class QWidget;

// Calls `on_click` when the left mouse button is pressed on `widget` and
// released over it, as a button's click. For pictures and paint boxes, which
// have no click of their own.
void OnClick(QWidget* widget, std::function<void()> on_click);
