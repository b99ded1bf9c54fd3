#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

// pbVolume: a wedge-shaped ramp with a knob that slides over it. A press
// anywhere on the control takes the knob (on the knob, at the point pressed;
// elsewhere, by its middle) and dragging with the left button moves it. The
// knob only shows where it is placed; the window decides the volume.
class VolumeKnob : public QWidget {
    Q_OBJECT

public:
    explicit VolumeKnob(QWidget* parent);

    int32_t Travel() const;
    int32_t KnobLeft() const { return knob_left_; }
    // Where the knob is drawn: its left, the knob picture's width, the
    // control's height.
    QRect KnobRect() const;

    // Places the knob for a volume (0..65535), as read from the mixer.
    void PlaceForVolume(int32_t volume);
    // Says in the hint that the control acts on this program alone.
    void SetProgramOnly(bool program_only);
    // Repaints and renews the hint "Volume: N%".
    void DrawVolume();

signals:
    // The user moved the knob to `knob_left`; `volume` is its volume.
    void knobMoved(int32_t knob_left, int32_t volume);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void MoveKnobTo(int32_t x);

    QImage Image10;  // the knob picture, 10 x 20
    int32_t knob_left_ = 0;
    int32_t KnobGrab = 5;
    bool program_only_ = false;
};
