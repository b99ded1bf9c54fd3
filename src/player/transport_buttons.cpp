// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/transport_buttons.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

TransportButtons::TransportButtons(QWidget& window) : QObject(&window) {
    setObjectName("transport_buttons_");
    struct ButtonSpec {
        QToolButton** button;
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
    };
    const ButtonSpec buttons[] = {
        {&load_button_, "load_button_", "Load", QStyle::SP_DialogOpenButton},
        {&previous_button_, "previous_button_", "Previous Track (Z key)",
         QStyle::SP_MediaSkipBackward},
        {&play_button_, "play_button_", "Play (X key)", QStyle::SP_MediaPlay},
        {&pause_button_, "pause_button_", "Pause (C key)", QStyle::SP_MediaPause},
        {&stop_button_, "stop_button_", "Stop (V key)", QStyle::SP_MediaStop},
        {&next_button_, "next_button_", "Next Track (B key)", QStyle::SP_MediaSkipForward},
        {&list_button_, "list_button_", "List Window", QStyle::SP_FileDialogListView},
        {&record_button_, "record_button_", "Wav Logging", QStyle::SP_DialogSaveButton},
    };
    int left = 6;
    for (const ButtonSpec& spec : buttons) {
        auto* button = new QToolButton(&window);
        button->setObjectName(spec.name);
        button->setToolTip(spec.hint);
        button->setAccessibleName(spec.hint);
        button->setIcon(window.style()->standardIcon(spec.icon));
        button->setGeometry(left, 171, 32, 24);
        button->setFocusPolicy(Qt::NoFocus);
        left += 34;
        *spec.button = button;
    }
    record_button_->setCheckable(true);
    SetSongButtonsEnabled(false);

    connect(load_button_, &QToolButton::clicked, this, &TransportButtons::loadClicked);
    connect(previous_button_, &QToolButton::clicked, this, &TransportButtons::previousClicked);
    connect(play_button_, &QToolButton::clicked, this, &TransportButtons::playClicked);
    connect(pause_button_, &QToolButton::clicked, this, &TransportButtons::pauseClicked);
    connect(stop_button_, &QToolButton::clicked, this, &TransportButtons::stopClicked);
    connect(next_button_, &QToolButton::clicked, this, &TransportButtons::nextClicked);
    connect(list_button_, &QToolButton::clicked, this, &TransportButtons::listClicked);
    connect(record_button_, &QToolButton::toggled, this, &TransportButtons::recordToggled);
}

void TransportButtons::SetSongButtonsEnabled(bool enabled) {
    for (QToolButton* button : {previous_button_, play_button_, pause_button_, next_button_,
                                stop_button_, record_button_})
        button->setEnabled(enabled);
}

bool TransportButtons::SongButtonsEnabled() const { return play_button_->isEnabled(); }

void TransportButtons::SetLoadEnabled(bool enabled) { load_button_->setEnabled(enabled); }

bool TransportButtons::LoadEnabled() const { return load_button_->isEnabled(); }

void TransportButtons::ShowRecording(bool on) {
    const QSignalBlocker quiet(record_button_);
    record_button_->setChecked(on);
}

bool TransportButtons::RecordPressed() const { return record_button_->isChecked(); }
