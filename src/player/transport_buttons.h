// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QToolButton;
class QWidget;

// The button row below the player's display panel: load, the song buttons
// (previous, play, pause, stop, next), the list window's button and the
// two-state WAV logging button. The buttons report clicks; the player decides
// what they do and when they take clicks.
class TransportButtons : public QObject {
    Q_OBJECT

public:
    // Creates the row on `window`'s surface; the song buttons and record
    // start disabled.
    explicit TransportButtons(QWidget& window);

    // The song buttons and record take clicks only while a game is ready.
    void SetSongButtonsEnabled(bool enabled);
    bool SongButtonsEnabled() const;
    // Load takes no click while a load runs.
    void SetLoadEnabled(bool enabled);
    bool LoadEnabled() const;
    // Shows record pressed in or out without reporting it: the program's own
    // release of the logging is not a click.
    void ShowRecording(bool on);
    bool RecordPressed() const;

signals:
    void loadClicked();
    void previousClicked();
    void playClicked();
    void pauseClicked();
    void stopClicked();
    void nextClicked();
    void listClicked();
    // A click or a screen reader's toggle.
    void recordToggled(bool on);

private:
    QToolButton* load_button_ = nullptr;
    QToolButton* previous_button_ = nullptr;
    QToolButton* play_button_ = nullptr;
    QToolButton* pause_button_ = nullptr;
    QToolButton* stop_button_ = nullptr;
    QToolButton* next_button_ = nullptr;
    QToolButton* list_button_ = nullptr;
    QToolButton* record_button_ = nullptr;
};
