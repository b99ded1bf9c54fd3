// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "chips/sound_chip.h"

// One chip on the song's timeline: renders the chip at its own rate up to the
// moment of each register write, and resamples what it rendered to the output
// rate through a short windowed-sinc low-pass: a chip running faster than the
// output does not fold its tones above the output's Nyquist frequency back as
// whistles, and a slow one (ADPCM at 8 kHz) does not add images of its own
// rate. A chip at the output rate passes through untouched.
namespace arcsnd::vgm {

class ChipLane {
public:
    // `chip` must outlive the lane. `vgm_rate` is the timeline's rate.
    ChipLane(chips::SoundChip* chip, double output_rate, double vgm_rate);

    // Renders the chip up to (not including) the native sample that plays at
    // `vgm_time`, so that a write made next takes effect from there. A moment
    // already rendered takes the write late, by at most the filter's reach.
    void RenderUntilTime(double vgm_time);
    // Adds output frames [first_frame, first_frame + frames) times `gain`.
    void MixInto(float* left, float* right, int32_t frames, int64_t first_frame, float gain);
    // Forgets everything rendered; the chip itself is reset by its owner.
    void Clear();

    // How many native samples either side of a point the resampler reads.
    int32_t ReachSamples() const { return reach_; }

private:
    void RenderUntil(int64_t native_index);
    float ResampleWindowed(const chips::StereoSample* samples, double position, float& right) const;

    chips::SoundChip* chip_;
    double native_per_output_;
    double native_per_vgm_sample_;
    bool windowed_;
    int32_t reach_;
    double kernel_scale_;  // table entries per native sample of distance
    std::vector<float> kernel_;
    // Native samples [base_, base_ + buffer_.size()); indexes below 0 are the
    // silence before the song.
    std::vector<chips::StereoSample> buffer_;
    int64_t base_ = 0;
};

}  // namespace arcsnd::vgm
