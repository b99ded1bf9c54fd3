// The keys of the player window.
#include <QKeyEvent>
#include <QToolButton>

#include "lists/track_list_window.h"
#include "platform/ticks.h"
#include "player/player_window.h"
#include "player/transport_decisions.h"

void TForm1::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event->key(), event->modifiers());
    event->accept();
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const PlayerKey action = PlayerKeyFor(key, modifiers);
    switch (action) {
        case PlayerKey::None:
            return;
        case PlayerKey::Load:
            btnLoadClick();
            return;
        case PlayerKey::Close:
            RequestClose();
            return;
        case PlayerKey::FocusTrackList:
            if (track_list_window_ && track_list_window_->isVisible())
                track_list_view_->FocusList();
            return;
        case PlayerKey::VolumeUp:
            FormMouseWheelUp();
            return;
        case PlayerKey::VolumeDown:
            FormMouseWheelDown();
            return;
        case PlayerKey::ToggleAutoMove:
            Image3Click();
            return;
        case PlayerKey::ToggleListMode:
            Image2Click();
            return;
        default:
            break;
    }

    if (!btnPlay->isEnabled()) return;
    if (action != PlayerKey::Stop && !AcceptTransportKey(Ticks::Now(), state_.LastKeyTick)) return;
    switch (action) {
        case PlayerKey::Enter:
            if (state_.ListLoaded)
                track_list_view_->PlaySelectedEntry();
            else
                btnPlayClick();
            break;
        case PlayerKey::Play:
            btnPlayClick();
            break;
        case PlayerKey::Pause:
            btnPauseClick();
            break;
        case PlayerKey::Next:
            btnNextClick();
            break;
        case PlayerKey::Previous:
            btnPrevClick();
            break;
        case PlayerKey::Stop:
            StopSong();
            break;
        default:
            break;
    }
}
