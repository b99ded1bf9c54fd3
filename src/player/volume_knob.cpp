// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/volume_knob.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "player/volume_mapping.h"

namespace {

// Travel is the control's width less the knob's, so a 60-wide control gives a travel of 50.
constexpr int kKnobWidth = 10;
constexpr int kKnobHeight = 20;
// Page Up and Page Down move the knob by this share of the travel.
constexpr int32_t kPagePercent = 10;

// A small raised slider thumb with a groove down its middle.
QImage DrawKnobPicture(const QPalette& palette) {
    // The picture has no alpha channel, so the knob covers the ramp completely.
    QImage image(kKnobWidth, kKnobHeight, QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Button));
    QPainter p(&image);
    // A bevel: light top and left edges, a shadow outer bottom and right edge, and a dark inner
    // one.
    p.setPen(palette.color(QPalette::Light));
    p.drawLine(0, 0, kKnobWidth - 2, 0);
    p.drawLine(0, 0, 0, kKnobHeight - 2);
    p.setPen(palette.color(QPalette::Shadow));
    p.drawLine(0, kKnobHeight - 1, kKnobWidth - 1, kKnobHeight - 1);
    p.drawLine(kKnobWidth - 1, 0, kKnobWidth - 1, kKnobHeight - 1);
    p.setPen(palette.color(QPalette::Dark));
    p.drawLine(1, kKnobHeight - 2, kKnobWidth - 2, kKnobHeight - 2);
    p.drawLine(kKnobWidth - 2, 1, kKnobWidth - 2, kKnobHeight - 2);
    // The groove.
    p.drawLine(kKnobWidth / 2 - 1, 4, kKnobWidth / 2 - 1, kKnobHeight - 5);
    // The light line beside the dark one drawn just before gives the groove its sunken look.
    p.setPen(palette.color(QPalette::Light));
    p.drawLine(kKnobWidth / 2, 4, kKnobWidth / 2, kKnobHeight - 5);
    return image;
}

}  // namespace

VolumeKnob::VolumeKnob(QWidget* parent) : QAbstractSlider(parent) {
    // The picture must exist before setRange, because Travel reads its width.
    knob_picture_ = DrawKnobPicture(palette());
    setOrientation(Qt::Horizontal);
    // Before layout the width can be less than the knob's, which would make the travel negative,
    // so the range's top is held at 0 or more.
    setRange(0, std::max(Travel(), 0));
    // Only Tab moves the focus here; a click does not.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName("Volume");
    // announced_percent_ starts at -1, so this first call always sets it from the starting
    // percent.
    DrawVolume();
}

int32_t VolumeKnob::Travel() const { return width() - knob_picture_.width(); }

QRect VolumeKnob::KnobRect() const { return QRect(value(), 0, knob_picture_.width(), height()); }

void VolumeKnob::PlaceForVolume(int32_t volume) {
    // No knobMoved is emitted here, so placing the knob from a mixer reading never writes back to
    // the mixer.
    setValue(KnobLeftForVolume(volume, Travel()));
    DrawVolume();
}

void VolumeKnob::SetProgramOnly(bool program_only) {
    program_only_ = program_only;
    DrawVolume();
}

void VolumeKnob::DrawVolume() {
    update();
    setToolTip(VolumeHint(value(), Travel(), program_only_));
    const int32_t percent = Percent();
    // Screen readers hear a percentage only when it differs from the last one announced, not on
    // every pixel the knob moves.
    if (percent == announced_percent_) return;
    announced_percent_ = percent;
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(this, percent);
    QAccessible::updateAccessibility(&event);
}

int32_t VolumeKnob::Percent() const {
    const int32_t travel = Travel();
    // For example, a value of 25 over a travel of 50 gives 50.
    return travel > 0 ? std::clamp(value(), 0, travel) * 100 / travel : 0;
}

void VolumeKnob::MoveToPercent(int32_t percent) {
    const int32_t travel = std::max(Travel(), 0);
    // The nearest knob place whose hint shows at least `percent`.
    const int32_t clamped = std::clamp(percent, 0, 100);
    // Rounded up so that the hint reaches the request: 33 % over a travel of 50 gives (1650 + 99)
    // / 100 = 17, whose hint reads 34; truncating to 16 would read 32.
    setValue(std::min(travel, (clamped * travel + 99) / 100));
    // Emitted as a drag emits it, so the panel writes the new volume.
    emit knobMoved(value(), VolumeForKnobLeft(value(), travel));
}

void VolumeKnob::paintEvent(QPaintEvent*) {
    // The window's own background shows through around the ramp.
    QPainter p(this);
    const int w = width();
    const int h = height();
    // A wedge rising to the right: shaded along its slope, lit along its
    // bottom and right edges (drawn last, so the corners are lit).
    p.setPen(palette().color(QPalette::Dark));
    // The slope runs from the top right down to the bottom left.
    p.drawLine(w - 1, 2, 0, h - 3);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, h - 3, w - 2, h - 3);
    p.drawLine(w - 1, h - 3, w - 1, 3);
    p.drawImage(KnobRect(), knob_picture_);
    if (hasFocus() && focus_frame_) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // Shrunk by one pixel so that the right and bottom edges of the frame fall inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void VolumeKnob::keyPressEvent(QKeyEvent* event) {
    const int32_t travel = std::max(Travel(), 0);
    // At least one pixel, so a very small travel still moves; a travel of 50 gives a page of 5.
    const int32_t page = std::max(travel * kPagePercent / 100, 1);
    int32_t target = value();
    switch (event->key()) {
        case Qt::Key_Left:
            target -= 1;
            break;
        case Qt::Key_Right:
            target += 1;
            break;
        case Qt::Key_PageDown:
            target -= page;
            break;
        case Qt::Key_PageUp:
            target += page;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = travel;
            break;
        default:
            // Not the slider's: Up and Down are the window's volume keys.
            QWidget::keyPressEvent(event);
            return;
    }
    // Clamped because Left at 0 or Page Up near the end would otherwise leave the range.
    setValue(std::clamp(target, 0, travel));
    emit knobMoved(value(), VolumeForKnobLeft(value(), travel));
    event->accept();
}

void VolumeKnob::focusInEvent(QFocusEvent* event) {
    // Back in a window activated again, the frame stays as it was.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        focus_frame_ = true;
    QAbstractSlider::focusInEvent(event);
}

void VolumeKnob::focusOutEvent(QFocusEvent* event) {
    // Losing the focus to another window keeps the frame, so it looks the same when the window
    // comes back; any other loss clears it.
    if (event->reason() != Qt::ActiveWindowFocusReason) focus_frame_ = false;
    QAbstractSlider::focusOutEvent(event);
}

void VolumeKnob::resizeEvent(QResizeEvent* event) {
    // The range follows the width so that the knob can still reach both ends after a resize.
    setRange(0, std::max(Travel(), 0));
    QAbstractSlider::resizeEvent(event);
}

// Unlike a slider's, the wheel over the knob is the window's: it steps the volume.
void VolumeKnob::wheelEvent(QWheelEvent* event) { event->ignore(); }

void VolumeKnob::mousePressEvent(QMouseEvent* event) {
    const int32_t x = event->position().toPoint().x();
    // The grab is fixed at the press and used for the whole drag, so the pressed point stays under
    // the pointer.
    KnobGrab = KnobGrabFor(x, value(), knob_picture_.width());
    MoveKnobTo(x);
    event->accept();
}

void VolumeKnob::mouseMoveEvent(QMouseEvent* event) {
    // A move without the left button held does not drag the knob.
    if (event->buttons() & Qt::LeftButton) MoveKnobTo(event->position().toPoint().x());
    event->accept();
}

void VolumeKnob::MoveKnobTo(int32_t x) {
    const int32_t travel = Travel();
    setValue(KnobLeftForPointer(x, KnobGrab, travel));
    emit knobMoved(value(), VolumeForKnobLeft(value(), travel));
}
