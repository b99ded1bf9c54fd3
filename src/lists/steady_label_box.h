// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// Holds a one-line label in a layout so that a new text repaints the label
// and nothing else. A label placed straight in a layout invalidates the whole
// window's layout at every setText, and the player rewrites the output level
// many times a second. The box has no layout of its own: it asks for the
// room of `widest_text` (no text the label gets is wider) and lays the label
// over its whole area itself. The label fills its own background.
class SteadyLabelBox : public QWidget {
public:
    SteadyLabelBox(QLabel* label, const QString& widest_text, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* label_;
    QString widest_text_;
};
