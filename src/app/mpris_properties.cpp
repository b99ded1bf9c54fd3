// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mpris_properties.h"

namespace {

QString PlaybackStatus(const MprisInput& input) {
    if (!input.game_ready || !input.playing) return QStringLiteral("Stopped");
    return input.paused ? QStringLiteral("Paused") : QStringLiteral("Playing");
}

MprisMetadata MetadataFor(const MprisInput& input) {
    MprisMetadata metadata;
    const int32_t song = input.position.current_song;
    if (!input.game_ready || song < 0 || input.game_index < 0) {
        metadata.track_id = QString::fromLatin1(kMprisNoTrack);
        return metadata;
    }
    metadata.track_id = QStringLiteral("/org/wicket/track/%1/%2").arg(input.game_index).arg(song);
    metadata.title =
        input.song_title.isEmpty() ? QLatin1Char('#') + QString::number(song) : input.song_title;
    metadata.album = input.game_title;
    if (!input.maker.isEmpty()) metadata.artist = QStringList{input.maker};
    if (input.play_time_ms > 0) metadata.length_us = int64_t{input.play_time_ms} * 1000;
    return metadata;
}

bool PlayingUnpaused(const MprisInput& input) { return input.playing && !input.paused; }

}  // namespace

MprisPlayerProperties MprisPropertiesFor(const MprisInput& input) {
    static const TrackList kNoList;
    const TrackList& list = input.track_list ? *input.track_list : kNoList;
    MprisPlayerProperties properties;
    properties.playback_status = PlaybackStatus(input);
    properties.can_play = input.game_ready;
    properties.can_pause = input.game_ready;
    properties.can_go_next = input.game_ready && NextSongCursor(input.position, list).has_value();
    properties.can_go_previous =
        input.game_ready && PreviousSongCursor(input.position, list).has_value();
    properties.metadata = MetadataFor(input);
    return properties;
}

QStringList ChangedMprisProperties(const MprisPlayerProperties& before,
                                   const MprisPlayerProperties& after) {
    QStringList changed;
    if (before.playback_status != after.playback_status) changed << "PlaybackStatus";
    if (before.metadata != after.metadata) changed << "Metadata";
    if (before.can_go_next != after.can_go_next) changed << "CanGoNext";
    if (before.can_go_previous != after.can_go_previous) changed << "CanGoPrevious";
    if (before.can_play != after.can_play) changed << "CanPlay";
    if (before.can_pause != after.can_pause) changed << "CanPause";
    if (before.can_control != after.can_control) changed << "CanControl";
    return changed;
}

TransportButton ButtonForMprisCommand(MprisCommand command, const MprisInput& input) {
    if (!input.game_ready) return TransportButton::None;
    switch (command) {
        case MprisCommand::Play:
            return PlayingUnpaused(input) ? TransportButton::None : TransportButton::Play;
        case MprisCommand::Pause:
            return PlayingUnpaused(input) ? TransportButton::Pause : TransportButton::None;
        case MprisCommand::PlayPause:
            return PlayingUnpaused(input) ? TransportButton::Pause : TransportButton::Play;
        case MprisCommand::Stop:
            return TransportButton::Stop;
        case MprisCommand::Next:
            return TransportButton::Next;
        case MprisCommand::Previous:
            return TransportButton::Previous;
    }
    return TransportButton::None;
}
