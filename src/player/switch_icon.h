#pragma once

#include <QLabel>

// One of the player's switch icons (normalization, list mode, automatic
// advance): a picture that is clicked to toggle. It keeps the state it shows
// so that screen readers can present it as a check box, and their toggle
// action clicks it like the mouse does. The window decides what a click
// changes and then calls SetChecked.
class SwitchIcon : public QLabel {
    Q_OBJECT

public:
    // `accessible_name` is what a screen reader calls the check box.
    SwitchIcon(const QString& accessible_name, QWidget* parent);

    bool IsChecked() const { return checked_; }
    // Announces a change of state to screen readers.
    void SetChecked(bool checked);

    // A switch that cannot act now (list mode without a track list) is
    // reported as unavailable; it still draws and reports clicks.
    bool IsOperable() const { return operable_; }
    void SetOperable(bool operable);

    // A click without the mouse: what the toggle action of screen readers does.
    void Click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AnnounceState(bool checked_changed, bool operable_changed);

    bool checked_ = false;
    bool operable_ = true;
    bool pressed_ = false;
};
