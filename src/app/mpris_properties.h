// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "model/track_list_file.h"
#include "player/transport_decisions.h"

// What the desktop's media controls see of the player, read on the UI thread.
struct MprisInput {
    bool game_ready = false;  // play_button_ is enabled
    bool playing = false;
    bool paused = false;
    int32_t game_index = -1;
    TransportPosition position;             // current_song is the song shown
    const TrackList* track_list = nullptr;  // null reads as an empty list
    QString song_title;                     // decoded; empty when the list names none
    int32_t play_time_ms = 0;               // 0: not known
    QString game_title;
    QString maker;
};

// The track the controls show. An empty text or a zero length is left out of
// the metadata map.
struct MprisMetadata {
    QString track_id;  // a D-Bus object path
    QString title;
    QString album;
    QStringList artist;
    int64_t length_us = 0;

    bool operator==(const MprisMetadata&) const = default;
};

// The properties of org.mpris.MediaPlayer2.Player that follow the transport.
struct MprisPlayerProperties {
    QString playback_status = QStringLiteral("Stopped");  // "Playing", "Paused", "Stopped"
    bool can_go_next = false;
    bool can_go_previous = false;
    bool can_play = false;
    bool can_pause = false;
    bool can_control = true;
    MprisMetadata metadata;

    bool operator==(const MprisPlayerProperties&) const = default;
};

// The track id of "no track", as the interface defines it.
inline constexpr const char* kMprisNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

MprisPlayerProperties MprisPropertiesFor(const MprisInput& input);

// Names of the Player properties (as on the bus: "PlaybackStatus", "Metadata",
// "CanGoNext", ...) whose values differ, in a fixed order.
QStringList ChangedMprisProperties(const MprisPlayerProperties& before,
                                   const MprisPlayerProperties& after);

enum class MprisCommand {
    Play,
    Pause,
    PlayPause,
    Stop,
    Next,
    Previous
};

// The transport button a command presses, if any.
enum class TransportButton {
    None,
    Play,
    Pause,
    Stop,
    Next,
    Previous
};

// Commands do what the matching buttons do, and nothing while no game is
// ready. Play while a song plays and Pause while none plays do nothing, as the
// interface asks (the Play button would restart the song, the Pause button
// would resume one); PlayPause pauses a playing song and plays otherwise.
TransportButton ButtonForMprisCommand(MprisCommand command, const MprisInput& input);
