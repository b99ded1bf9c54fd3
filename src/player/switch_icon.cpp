// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/switch_icon.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include "player/whole_pixels.h"

SwitchIcon::SwitchIcon(const QString& accessible_name, QWidget* parent) : QAbstractButton(parent) {
    setAccessibleName(accessible_name);
    // The icon never takes keyboard focus, so clicking it leaves focus wherever it was.
    setFocusPolicy(Qt::NoFocus);
}

void SwitchIcon::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void SwitchIcon::SetChecked(bool checked) {
    // Setting the state it already has announces nothing to screen readers.
    if (checked == checked_) return;
    checked_ = checked;
    AnnounceState(true, false);
}

void SwitchIcon::SetOperable(bool operable) {
    if (operable == operable_) return;
    operable_ = operable;
    AnnounceState(false, true);
}

// Emits clicked without a press or release and without changing checked_: the owner decides and
// then calls SetChecked.
void SwitchIcon::Click() { emit clicked(); }

void SwitchIcon::AnnounceState(bool checked_changed, bool operable_changed) {
    // With no assistive technology listening, no event is built.
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.checked = checked_changed;
    // The state marks which bits changed; an operable switch is reported through the disabled bit.
    changed.disabled = operable_changed;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void SwitchIcon::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    DrawWholePixels(painter, picture_);
}

void SwitchIcon::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    // The base class handles the press first; ignoring it afterwards clears the accepted flag that
    // the base class set.
    event->ignore();
}

void SwitchIcon::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    event->ignore();
}

void SwitchIcon::mouseReleaseEvent(QMouseEvent* event) {
    QAbstractButton::mouseReleaseEvent(event);
    event->ignore();
}
