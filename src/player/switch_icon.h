// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QPixmap>

// One of the player's switch icons (normalization, list mode, automatic
// advance): a picture that is clicked to toggle. The window decides what a
// click changes and then calls SetChecked, so the button does not toggle
// itself; it keeps the state it shows so that screen readers can present it as
// a check box, and their toggle action clicks it like the mouse does.
class SwitchIcon : public QAbstractButton {
    Q_OBJECT

public:
    // `accessible_name` is what a screen reader calls the check box.
    SwitchIcon(const QString& accessible_name, QWidget* parent);

    // The theme's picture of the state shown; a null one shows nothing.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

    bool IsChecked() const { return checked_; }
    // Announces a change of state to screen readers.
    void SetChecked(bool checked);

    // A switch that cannot act now (list mode without a track list) is
    // reported as unavailable; it still draws and reports clicks.
    bool IsOperable() const { return operable_; }
    void SetOperable(bool operable);

    // A click without the mouse: what the toggle action of screen readers does.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The button takes its clicks and still passes the mouse on, so that the
    // player window can be dragged by its switch icons too.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AnnounceState(bool checked_changed, bool operable_changed);

    QPixmap picture_;
    bool checked_ = false;
    bool operable_ = true;
};
