// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/window_manager_moves.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>

#include "platform/ticks.h"
#include "player/window_drag_loop.h"

namespace {
constexpr int kPollMs = 20;
}  // namespace

WindowManagerMoves::WindowManagerMoves(QWidget* window, std::function<bool()> ignore, Settle settle)
    : QObject(window),
      window_(window),
      ignore_(std::move(ignore)),
      settle_(std::move(settle)),
      known_(OuterRect(window)) {
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &WindowManagerMoves::Poll);
    window->installEventFilter(this);
}

bool WindowManagerMoves::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const SnapRect was = known_;
        known_ = OuterRect(window_);
        const QRect geometry = window_->geometry();
        // The program's own moves arrive from its move() and resize() calls,
        // and once more from the window system when it has carried them out.
        if (!event->spontaneous()) {
            own_geometry_ = geometry;
            return QObject::eventFilter(watched, event);
        }
        const bool dragged =
            geometry != own_geometry_ && window_->isVisible() && !(ignore_ && ignore_());
        if (dragged) {
            if (!pending_) before_ = was;
            pending_ = true;
            last_change_tick_ = Ticks::Now();
            poll_.start();
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowManagerMoves::Poll() {
    // Where the button cannot be seen, the pause alone tells.
    if (!WindowMoveSettled(last_change_tick_, Ticks::Now(), PointerButtonHeld().value_or(true)))
        return;
    poll_.stop();
    // Still pending while settling: moves it makes belong to this drag.
    if (settle_) settle_(before_, OuterRect(window_));
    pending_ = false;
    known_ = OuterRect(window_);
}

std::optional<bool> PointerButtonHeld() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return std::nullopt;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (!reply) return std::nullopt;
    const bool held =
        (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0;
    std::free(reply);
    return held;
}
