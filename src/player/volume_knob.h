// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSlider>
#include <QImage>
#include <cstdint>

// volume_knob_: a wedge-shaped ramp with a knob that slides over it; the
// slider's value is the knob's left edge, 0..Travel(). A press
// anywhere on the control takes the knob (on the knob, at the point pressed;
// elsewhere, by its middle) and dragging with the left button moves it. The
// knob only shows where it is placed; the window decides the volume.
//
// With the keyboard focus (Tab), Left and Right move the knob by one step,
// Page Up and Page Down by a tenth, Home and End to the ends; Up and Down
// are left to the window, whose volume keys they are. The dotted focus frame
// shows only once the focus came by the keyboard: the knob is the window's one
// focusable control, so it also takes the focus whenever the window is
// activated, and a frame then would mark a choice nobody made. Screen readers
// see a slider from 0 to 100 % (the hint's value) and may set it. The wheel
// is the window's too: it steps the volume by notches.
class VolumeKnob : public QAbstractSlider {
    Q_OBJECT

public:
    explicit VolumeKnob(QWidget* parent);

    int32_t Travel() const;
    int32_t KnobLeft() const { return value(); }
    // Where the knob is drawn: its left, the knob picture's width, the
    // control's height.
    QRect KnobRect() const;

    // Places the knob for a volume (0..65535), as read from the mixer.
    void PlaceForVolume(int32_t volume);
    // Says in the hint that the control acts on this program alone.
    void SetProgramOnly(bool program_only);
    // Repaints and renews the hint "Volume: N%"; a new percentage is
    // announced to screen readers.
    void DrawVolume();

    // The percentage the hint shows, 0..100.
    int32_t Percent() const;
    // Moves the knob as a drag to `percent` (clamped to 0..100) would.
    void MoveToPercent(int32_t percent);

signals:
    // The user moved the knob to `knob_left`; `volume` is its volume.
    void knobMoved(int32_t knob_left, int32_t volume);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void MoveKnobTo(int32_t x);

    QImage knob_picture_;  // the knob picture, 10 x 20
    int32_t KnobGrab = 5;
    bool program_only_ = false;
    int32_t announced_percent_ = -1;
    // Whether the focus frame is drawn while the knob has the focus.
    bool focus_frame_ = false;
};
