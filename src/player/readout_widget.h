// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

// A read-out of the player window (the song number display, the title line):
// it shows an image composed off screen and reports clicks. Between two
// images it keeps showing the last one.
class ReadoutWidget : public QWidget {
    Q_OBJECT

public:
    explicit ReadoutWidget(QWidget* parent);

    void ShowImage(const QImage& image);
    const QImage& ShownImage() const { return image_; }

    // While on, a new image reaches the screen at the next PresentPending
    // (a frame of the level meter, which paints anyway) instead of in a
    // paint pass of its own. Turning it off presents what is pending.
    void SetPresentedWithFrames(bool on);
    void PresentPending();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
    // image_ in the screen's own 32-bit format: a 24-bit image would be
    // converted again at every paint, on Qt's worker threads.
    QImage painted_;
    bool with_frames_ = false;
    QRect pending_;  // changed since the last frame, while with_frames_
    bool pressed_ = false;
};
