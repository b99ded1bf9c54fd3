// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;
struct Program;

// The voices of what plays, one check box each: checked sounds, unchecked is
// muted in the engine at once. The list is read again whenever a game has
// loaded, every voice sounding then, as the engine starts it.
class VoicesWindow : public QWidget {
    Q_OBJECT
public:
    explicit VoicesWindow(Program& program, QWidget* owner = nullptr);

public slots:
    // Reads the voices of the loaded game from the engine.
    void Refresh();
    // Refreshes and brings the window up.
    void ShowVoices();

private:
    void MuteVoice(int voice, bool sounding);

    Program& program_;
    QScrollArea* scroll_ = nullptr;  // its widget holds the check boxes
    QLabel* empty_label_ = nullptr;
};
