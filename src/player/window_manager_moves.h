// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "player/window_snapping.h"

class QWidget;

// Watches a window for the moves and resizes the window manager makes while
// the user drags its title bar or border. The program never sees such a drag
// start or end, so it watches for it to settle (WindowMoveSettled), then
// `settle` runs once with the window's outer rectangle before the drag and now.
// The program's own moves and resizes are no drag and are left alone, as is
// every change while `ignore` says so.
class WindowManagerMoves : public QObject {
public:
    using Settle = std::function<void(const SnapRect& before, const SnapRect& now)>;

    WindowManagerMoves(QWidget* window, std::function<bool()> ignore, Settle settle);

    // A drag is under way and has not settled yet.
    bool Pending() const { return pending_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Poll();

    QWidget* window_;
    std::function<bool()> ignore_;
    Settle settle_;
    QTimer poll_;
    bool pending_ = false;
    uint32_t last_change_tick_ = 0;
    SnapRect before_;
    SnapRect known_;      // the outer rectangle after the last change seen
    QRect own_geometry_;  // where the program itself last put the window
};

// Whether a pointer button is held anywhere on the X display; empty where the
// platform cannot tell (no X11).
std::optional<bool> PointerButtonHeld();
