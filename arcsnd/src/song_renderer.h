// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "loaded_game.h"
#include "mixer.h"

// Renders songs of a loaded game off the sound device, on a copy of its
// player, so that what plays is never disturbed. The samples are those the
// pump hands to the audio event for the same song: the same 10 ms blocks
// through a mixer of its own (its normaliser starting with the song), only
// without volume and fade. Used under the engine's render lock only.
namespace arcsnd {

struct RenderSettings {
    int32_t stereo_mix = 0;
    bool normalize = false;
};

class SongRenderer {
public:
    SongRenderer(std::shared_ptr<const LoadedGame> game, int32_t sample_rate);

    const LoadedGame* Game() const { return game_.get(); }
    // Voice mutes as the engine holds them (index = voice).
    void ApplyMutes(const std::vector<bool>& muted_voices);

    // Writes up to `frame_count` frames of `song` from `first_frame` on; fewer
    // only where the song has a definite end. A call that continues the last
    // one carries on; a call behind it starts the song again.
    int32_t Render(int32_t song, int64_t first_frame, int16_t* frames, int32_t frame_count,
                   const RenderSettings& settings);

private:
    void Restart(int32_t song);
    // Hands out up to `frame_count` frames from the current position; `out`
    // may be null to skip them.
    int64_t Produce(int16_t* out, int64_t frame_count, const RenderSettings& settings);
    void RenderBlock(const RenderSettings& settings);
    bool AtEnd() const;

    std::shared_ptr<const LoadedGame> game_;
    PlayerCopy copy_;
    int32_t sample_rate_;
    int32_t block_frames_;
    std::unique_ptr<Mixer> mixer_;
    int32_t song_ = -1;
    int64_t position_ = 0;  // frames handed out (or skipped) since the song's start
    std::vector<float> left_;
    std::vector<float> right_;
    std::vector<int16_t> block_;  // the block being handed out
    int32_t block_used_ = 0;      // of its frames, those handed out
    int32_t block_filled_ = 0;
};

}  // namespace arcsnd
