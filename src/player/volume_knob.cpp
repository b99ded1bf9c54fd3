#include "player/volume_knob.h"

#include <QMouseEvent>
#include <QPainter>

#include "player/volume_mapping.h"

namespace {

constexpr int kKnobWidth = 10;
constexpr int kKnobHeight = 20;

// A small raised slider thumb with a groove down its middle.
QImage DrawKnobPicture(const QPalette& palette) {
    QImage image(kKnobWidth, kKnobHeight, QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Button));
    QPainter p(&image);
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
    p.setPen(palette.color(QPalette::Light));
    p.drawLine(kKnobWidth / 2, 4, kKnobWidth / 2, kKnobHeight - 5);
    return image;
}

}  // namespace

VolumeKnob::VolumeKnob(QWidget* parent) : QWidget(parent) {
    Image10 = DrawKnobPicture(palette());
    DrawVolume();
}

int32_t VolumeKnob::Travel() const { return width() - Image10.width(); }

QRect VolumeKnob::KnobRect() const { return QRect(knob_left_, 0, Image10.width(), height()); }

void VolumeKnob::PlaceForVolume(int32_t volume) {
    knob_left_ = KnobLeftForVolume(volume, Travel());
    DrawVolume();
}

void VolumeKnob::SetProgramOnly(bool program_only) {
    program_only_ = program_only;
    DrawVolume();
}

void VolumeKnob::DrawVolume() {
    update();
    setToolTip(VolumeHint(knob_left_, Travel(), program_only_));
}

void VolumeKnob::paintEvent(QPaintEvent*) {
    // The window's own background shows through around the ramp.
    QPainter p(this);
    const int w = width();
    const int h = height();
    // A wedge rising to the right: shaded along its slope, lit along its
    // bottom and right edges (drawn last, so the corners are lit).
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(w - 1, 2, 0, h - 3);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, h - 3, w - 2, h - 3);
    p.drawLine(w - 1, h - 3, w - 1, 3);
    p.drawImage(KnobRect(), Image10);
}

void VolumeKnob::mousePressEvent(QMouseEvent* event) {
    const int32_t x = event->position().toPoint().x();
    KnobGrab = KnobGrabFor(x, knob_left_, Image10.width());
    MoveKnobTo(x);
    event->accept();
}

void VolumeKnob::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) MoveKnobTo(event->position().toPoint().x());
    event->accept();
}

void VolumeKnob::MoveKnobTo(int32_t x) {
    const int32_t travel = Travel();
    knob_left_ = KnobLeftForPointer(x, KnobGrab, travel);
    emit knobMoved(knob_left_, VolumeForKnobLeft(knob_left_, travel));
}
