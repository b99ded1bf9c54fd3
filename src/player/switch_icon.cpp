#include "player/switch_icon.h"

#include <QAccessible>
#include <QMouseEvent>

SwitchIcon::SwitchIcon(const QString& accessible_name, QWidget* parent) : QLabel(parent) {
    setAccessibleName(accessible_name);
}

void SwitchIcon::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    AnnounceState(true, false);
}

void SwitchIcon::SetOperable(bool operable) {
    if (operable == operable_) return;
    operable_ = operable;
    AnnounceState(false, true);
}

void SwitchIcon::Click() { emit clicked(); }

void SwitchIcon::AnnounceState(bool checked_changed, bool operable_changed) {
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.checked = checked_changed;
    changed.disabled = operable_changed;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void SwitchIcon::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void SwitchIcon::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) emit clicked();
}
