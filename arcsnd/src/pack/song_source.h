// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pack/music_format.h"
#include "pack/vgm_header.h"

// One music file made ready to play: its tracks, their tags and lengths, and
// their samples. Every song source comes from OpenSongSource, which decides
// who plays a file: libgme, or ArcSnd's own VGM player for the VGMs of chips
// libgme lacks.
namespace arcsnd {

// Milliseconds; -1 when the file does not say.
struct TrackTimes {
    int32_t length_ms = -1;  // a fixed length the file (or its tags) gives
    int32_t intro_ms = -1;   // up to the loop
    int32_t loop_ms = -1;    // one pass of the loop
};

struct TrackTags {
    std::string title;
    std::string game;
    std::string author;
    std::string copyright;
    std::string system;
    TrackTimes times;
    // The frame (at the source's rate) where the track ends; -1 when it plays
    // on (loops, or its length is unknown).
    int64_t end_frame = -1;
};

class SongSource {
public:
    virtual ~SongSource() = default;
    virtual int32_t TrackCount() const = 0;
    // Starts `track` (0-based) from its beginning.
    virtual bool StartTrack(int32_t track, std::string* error) = 0;
    // The next `frames` frames of the started track, interleaved left/right;
    // silence after the track's end.
    virtual void Render(int16_t* frames, int32_t count) = 0;
    virtual TrackTags Tags(int32_t track) const = 0;

    // The file's voices ("Square 1", "FM 3"; with the chip's name in front
    // when a song has more than one chip). A mute holds across track starts.
    virtual int32_t VoiceCount() const = 0;
    virtual std::string VoiceName(int32_t voice) const = 0;
    virtual void SetVoiceMuted(int32_t voice, bool muted) = 0;
};

// nullptr with `error` set when the file is damaged or nothing in ArcSnd
// plays it (a VGM of chips libgme lacks, say). `bytes` may be gzipped.
std::unique_ptr<SongSource> OpenSongSource(MusicFormat format, std::span<const uint8_t> bytes,
                                           int32_t sample_rate, std::string* error);

// Where a track ends, in frames at `sample_rate`, or -1 when it plays on:
// a VGM ends at its total samples unless it has a loop offset; any other
// format ends at its fixed length, else at intro + loop when it has no loop.
// Guessed lengths never end a track.
int64_t TrackEndFrame(MusicFormat format, const std::optional<VgmHeader>& vgm,
                      const TrackTimes& times, int32_t sample_rate);

}  // namespace arcsnd
