// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/mpris_properties.h"

namespace {

TrackListEntry Entry(int32_t song) {
    TrackListEntry entry;
    entry.Song = song;
    return entry;
}

// A ready game playing song 3 of 0..9, in plain mode.
MprisInput Ready() {
    MprisInput input;
    input.game_ready = true;
    input.playing = true;
    input.game_index = 12;
    input.position = {3, 9, -1, false, false};
    input.game_title = QStringLiteral("Alpha");
    input.maker = QStringLiteral("Maker");
    return input;
}

TEST(MprisProperties, PlaybackStatusFollowsTheTransport) {
    struct Case {
        const char* name;
        bool ready, playing, paused;
        const char* status;
    };
    const Case cases[] = {
        {"playing", true, true, false, "Playing"},
        {"paused", true, true, true, "Paused"},
        {"stopped", true, false, true, "Stopped"},
        {"never started", true, false, false, "Stopped"},
        {"no game, state left over", false, true, false, "Stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MprisInput input = Ready();
        input.game_ready = c.ready;
        input.playing = c.playing;
        input.paused = c.paused;
        EXPECT_EQ(QString(c.status), MprisPropertiesFor(input).playback_status);
    }
}

TEST(MprisProperties, MetadataNamesTheSongGameAndMaker) {
    MprisInput input = Ready();
    input.song_title = QStringLiteral("Stage 1");
    input.play_time_ms = 95500;
    const MprisMetadata metadata = MprisPropertiesFor(input).metadata;
    EXPECT_EQ(QStringLiteral("/org/wicket/track/12/3"), metadata.track_id);
    EXPECT_EQ(QStringLiteral("Stage 1"), metadata.title);
    EXPECT_EQ(QStringLiteral("Alpha"), metadata.album);
    EXPECT_EQ(QStringList{QStringLiteral("Maker")}, metadata.artist);
    EXPECT_EQ(95500000, metadata.length_us);
}

TEST(MprisProperties, AnUntitledSongIsItsNumberAndHasNoLength) {
    const MprisMetadata metadata = MprisPropertiesFor(Ready()).metadata;
    EXPECT_EQ(QStringLiteral("#3"), metadata.title);
    EXPECT_EQ(0, metadata.length_us);
}

TEST(MprisProperties, NoTrackWithoutAGameOrASong) {
    MprisInput not_ready = Ready();
    not_ready.game_ready = false;
    MprisInput no_song = Ready();
    no_song.position.current_song = -1;
    MprisInput no_maker = Ready();
    no_maker.maker.clear();
    for (const MprisInput& input : {not_ready, no_song}) {
        const MprisMetadata metadata = MprisPropertiesFor(input).metadata;
        EXPECT_EQ(QString(kMprisNoTrack), metadata.track_id);
        EXPECT_TRUE(metadata.title.isEmpty());
        EXPECT_TRUE(metadata.album.isEmpty());
    }
    EXPECT_TRUE(MprisPropertiesFor(no_maker).metadata.artist.isEmpty());
}

TEST(MprisProperties, CanGoNextAndPreviousAsTheButtonsWould) {
    // Entries: song 1, a comment line, song 5.
    const TrackList list = {Entry(1), Entry(-1), Entry(5)};
    struct Case {
        const char* name;
        bool ready;
        TransportPosition position;
        bool next, previous;
    };
    const Case cases[] = {
        {"plain, middle", true, {3, 9, -1, false, false}, true, true},
        {"plain, first song", true, {0, 9, -1, false, false}, true, false},
        {"plain, highest song", true, {9, 9, -1, false, false}, false, true},
        {"list, first entry", true, {1, 9, 0, true, true}, true, false},
        {"list, last entry", true, {5, 9, 2, true, true}, false, true},
        {"list, no entry yet", true, {0, 9, -1, true, true}, true, false},
        {"no game", false, {3, 9, -1, false, false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MprisInput input = Ready();
        input.game_ready = c.ready;
        input.position = c.position;
        input.track_list = &list;
        const MprisPlayerProperties properties = MprisPropertiesFor(input);
        EXPECT_EQ(c.next, properties.can_go_next);
        EXPECT_EQ(c.previous, properties.can_go_previous);
        EXPECT_EQ(c.ready, properties.can_play);
        EXPECT_EQ(c.ready, properties.can_pause);
        EXPECT_TRUE(properties.can_control);
    }
}

TEST(MprisProperties, ChangedNamesOnlyWhatDiffers) {
    const MprisPlayerProperties before = MprisPropertiesFor(Ready());
    EXPECT_TRUE(ChangedMprisProperties(before, before).isEmpty());

    MprisInput next_song = Ready();
    next_song.position.current_song = 9;  // also the last: no next
    next_song.paused = true;
    EXPECT_EQ((QStringList{"PlaybackStatus", "Metadata", "CanGoNext"}),
              ChangedMprisProperties(before, MprisPropertiesFor(next_song)));

    MprisInput unloaded = Ready();
    unloaded.game_ready = false;
    EXPECT_EQ((QStringList{"PlaybackStatus", "Metadata", "CanGoNext", "CanGoPrevious", "CanPlay",
                           "CanPause"}),
              ChangedMprisProperties(before, MprisPropertiesFor(unloaded)));
}

TEST(MprisProperties, CommandsPressTheButtonsThatMatchTheState) {
    using B = TransportButton;
    using C = MprisCommand;
    struct Case {
        const char* name;
        bool playing, paused;
        C command;
        B button;
    };
    const Case cases[] = {
        {"play while playing keeps the song going", true, false, C::Play, B::None},
        {"play while paused resumes", true, true, C::Play, B::Play},
        {"play while stopped starts", false, true, C::Play, B::Play},
        {"pause while playing", true, false, C::Pause, B::Pause},
        {"pause while paused does not resume", true, true, C::Pause, B::None},
        {"pause while stopped", false, true, C::Pause, B::None},
        {"play-pause while playing pauses", true, false, C::PlayPause, B::Pause},
        {"play-pause while paused resumes", true, true, C::PlayPause, B::Play},
        {"play-pause while stopped starts", false, true, C::PlayPause, B::Play},
        {"stop", true, false, C::Stop, B::Stop},
        {"next", false, true, C::Next, B::Next},
        {"previous", true, true, C::Previous, B::Previous},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MprisInput input = Ready();
        input.playing = c.playing;
        input.paused = c.paused;
        EXPECT_EQ(c.button, ButtonForMprisCommand(c.command, input));
        input.game_ready = false;
        EXPECT_EQ(B::None, ButtonForMprisCommand(c.command, input));
    }
}

}  // namespace
