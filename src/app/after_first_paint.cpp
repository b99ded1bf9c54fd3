// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/after_first_paint.h"

#include <algorithm>

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Parented to the first widget, so deleting that widget before its paint deletes the watch along
// with its pending work.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(const std::vector<QWidget*>& widgets, std::function<void()> work)
        : QObject(widgets.front()), work_(std::move(work)) {
        for (QWidget* widget : widgets) {
            waiting_.push_back(widget);
            widget->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        // Each widget stops being watched after its first paint; later paints pass through
        // untouched.
        watched->removeEventFilter(this);
        painted_.push_back(watched);
        // The first widget must itself have painted, even if it is hidden; the others only count
        // while visible.
        if (watched == waiting_.front()) first_painted_ = true;
        if (first_painted_ && AllVisiblePainted()) {
            // A QPointer is null once its widget is deleted, so widgets destroyed meanwhile are
            // skipped.
            for (const QPointer<QWidget>& widget : waiting_) {
                if (widget) widget->removeEventFilter(this);
            }
            // Queued, so that this paint reaches the screen first.
            QTimer::singleShot(0, parent(), std::move(work_));
            // deleteLater, because this object is still running its own eventFilter.
            deleteLater();
        }
        return false;
    }

private:
    bool AllVisiblePainted() const {
        return std::all_of(waiting_.begin(), waiting_.end(), [this](const QPointer<QWidget>& w) {
            // A deleted or hidden widget counts as done. Visibility is checked at every paint, so
            // if the list window is hidden, the player's paint alone is enough.
            return !w || !w->isVisible() ||
                   std::find(painted_.begin(), painted_.end(), w.data()) != painted_.end();
        });
    }

    std::vector<QPointer<QWidget>> waiting_;
    std::vector<QObject*> painted_;
    bool first_painted_ = false;
    std::function<void()> work_;
};

}  // namespace

void RunAfterFirstPaint(const std::vector<QWidget*>& widgets, std::function<void()> work) {
    // The watch's constructor uses the front widget, so an empty list must stop here.
    if (widgets.empty()) return;
    new FirstPaintWatch(widgets, std::move(work));
}
