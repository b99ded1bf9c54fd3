// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/transport_decisions.h"

#include <algorithm>

#include "platform/ticks.h"

namespace {

int32_t Size(const TrackList& track_list) { return static_cast<int32_t>(track_list.size()); }

bool IsSong(const TrackList& track_list, int32_t index) {
    return track_list[static_cast<size_t>(index)].Song != -1;
}

SongCursor EntryCursor(const TrackList& track_list, int32_t index) {
    return {track_list[static_cast<size_t>(index)].Song, index};
}

SongCursor PlainCursor(const TransportPosition& position, const TrackList& track_list,
                       int32_t song) {
    return {song, position.list_loaded ? FindSongEntry(track_list, song) : position.list_position};
}

}  // namespace

int32_t FindSongEntry(const TrackList& track_list, int32_t song) {
    for (int32_t i = 0; i < Size(track_list); ++i) {
        if (track_list[static_cast<size_t>(i)].Song == song) return i;
    }
    return -1;
}

std::optional<SongCursor> NextSongCursor(const TransportPosition& position,
                                         const TrackList& track_list) {
    if (position.list_mode) {
        for (int32_t i = std::max(position.list_position + 1, 0); i < Size(track_list); ++i) {
            if (IsSong(track_list, i)) return EntryCursor(track_list, i);
        }
        return std::nullopt;
    }
    if (position.current_song >= position.highest_song) return std::nullopt;
    return PlainCursor(position, track_list, position.current_song + 1);
}

std::optional<SongCursor> PreviousSongCursor(const TransportPosition& position,
                                             const TrackList& track_list) {
    if (position.list_mode) {
        // A position past the end (the list was reloaded shorter) starts at the last entry.
        for (int32_t i = std::min(position.list_position - 1, Size(track_list) - 1); i >= 0; --i) {
            if (IsSong(track_list, i)) return EntryCursor(track_list, i);
        }
        return std::nullopt;
    }
    if (position.current_song <= 0) return std::nullopt;
    return PlainCursor(position, track_list, position.current_song - 1);
}

bool AcceptTransportKey(uint32_t now, uint32_t& last_key_tick) {
    if (Ticks::Since(last_key_tick, now) <= kKeyGuardMs) return false;
    last_key_tick = now;
    return true;
}

PlayerKey PlayerKeyFor(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held == Qt::ControlModifier) {
        if (key == Qt::Key_O) return PlayerKey::Load;
        if (key == Qt::Key_Q) return PlayerKey::Close;
    }
    if (keypad) {
        switch (key) {
            case Qt::Key_0:
                return PlayerKey::Load;
            case Qt::Key_Asterisk:
                return PlayerKey::ToggleAutoMove;
            case Qt::Key_Slash:
                return PlayerKey::ToggleListMode;
            case Qt::Key_5:
                return PlayerKey::Play;
            case Qt::Key_6:
            case Qt::Key_Plus:
                return PlayerKey::Next;
            case Qt::Key_4:
            case Qt::Key_Minus:
                return PlayerKey::Previous;
            default:
                break;
        }
    }
    switch (key) {
        case Qt::Key_Backspace:
            return PlayerKey::FocusTrackList;
        case Qt::Key_Up:
            return PlayerKey::VolumeUp;
        case Qt::Key_Down:
            return PlayerKey::VolumeDown;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return PlayerKey::Enter;
        case Qt::Key_X:
            return PlayerKey::Play;
        case Qt::Key_Space:
        case Qt::Key_C:
            return PlayerKey::Pause;
        case Qt::Key_B:
            return PlayerKey::Next;
        case Qt::Key_Z:
            return PlayerKey::Previous;
        case Qt::Key_V:
            return PlayerKey::Stop;
        default:
            return PlayerKey::None;
    }
}

bool IsTransportKey(PlayerKey key) { return key >= PlayerKey::Enter; }

QString NormalizeLabelText(bool normalizing, int32_t normalization_gain,
                           int32_t list_fixed_volume) {
    // "Normaliation" is how this label has always read; the clock writes its own spelling.
    if (normalizing) {
        return normalization_gain > 0
                   ? QStringLiteral("Normaliation Gain: %1 %").arg(normalization_gain)
                   : QStringLiteral("Normaliation Gain: --- %");
    }
    return list_fixed_volume != -1 ? QStringLiteral("Fixed Volume: %1 %").arg(list_fixed_volume)
                                   : QStringLiteral("Fixed Volume: --- %");
}

TrayMenuOffer TrayMenuOfferFor(const PlayerState& state) {
    return {state.TransportEnabled, !state.OptionsShown, !state.RomBrowserShown};
}
