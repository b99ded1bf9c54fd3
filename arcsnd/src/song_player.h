// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// What plays the loaded game's songs: the sequencer of a demo board, or the
// song sources of a music pack. Called under the lock of whoever owns it (the
// engine's for playback, the renderer's for its own copy).
namespace arcsnd {

class SongPlayer {
public:
    virtual ~SongPlayer() = default;
    // Starts `song` from its beginning; a number without a song plays
    // silence and ends at once.
    virtual void Start(int32_t song) = 0;
    // Adds the next `frames` frames to `left` and `right`.
    virtual void Render(float* left, float* right, int32_t frames) = 0;
    // The song has ended; never for a song that plays on.
    virtual bool Ended() const = 0;
    // The frame where the song ends, once that is known; -1 before, and
    // always for a song that plays on.
    virtual int64_t EndFrame() const = 0;

    // The voices a listener can mute ("FM 3", "Square 1"); a muted voice
    // renders as silence from the next frame on. Out-of-range is ignored.
    virtual int32_t VoiceCount() const = 0;
    virtual std::string VoiceName(int32_t voice) const = 0;
    virtual void SetVoiceMuted(int32_t voice, bool muted) = 0;
};

}  // namespace arcsnd
