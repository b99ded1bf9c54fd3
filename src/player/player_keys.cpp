// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the player window.
#include <QKeyEvent>

#include "platform/ticks.h"
#include "player/player_window.h"
#include "player/transport_buttons.h"
#include "player/transport_decisions.h"

void PlayerWindow::keyPressEvent(QKeyEvent* event) {
    HandleKey(event->key(), event->modifiers());
    event->accept();
}

void PlayerWindow::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    const PlayerKey action = PlayerKeyFor(key, modifiers);
    switch (action) {
        case PlayerKey::None:
            return;
        case PlayerKey::Load:
            ChooseAndLoadGame();
            return;
        case PlayerKey::Close:
            RequestClose();
            return;
        case PlayerKey::FocusTrackList:
            if (state_.TrackListShown) emit listFocusRequested();
            return;
        case PlayerKey::VolumeUp:
            RaiseVolume();
            return;
        case PlayerKey::VolumeDown:
            LowerVolume();
            return;
        case PlayerKey::ToggleAutoMove:
            ToggleAutoMove();
            return;
        case PlayerKey::ToggleListMode:
            ToggleListMode();
            return;
        default:
            break;
    }

    if (!transport_->SongButtonsEnabled()) return;
    if (action != PlayerKey::Stop && !AcceptTransportKey(Ticks::Now(), state_.LastKeyTick)) return;
    switch (action) {
        case PlayerKey::Enter:
            if (state_.ListLoaded)
                emit selectedEntryPlayRequested();
            else
                Play();
            break;
        case PlayerKey::Play:
            Play();
            break;
        case PlayerKey::Pause:
            Pause();
            break;
        case PlayerKey::Next:
            PlayNextSong();
            break;
        case PlayerKey::Previous:
            PlayPreviousSong();
            break;
        case PlayerKey::Stop:
            StopSong();
            break;
        default:
            break;
    }
}
