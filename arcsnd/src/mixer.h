// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

// The last stage of rendering: stereo width, normalisation, volume and fade,
// then 16-bit samples. Owned by whoever renders (the pump, under the engine's
// lock); the gain in percent may be read from any thread.
namespace arcsnd {

struct MixSettings {
    int32_t volume_percent = 100;
    int32_t fade_level = 100;  // 0..100
    int32_t stereo_mix = 0;    // 0 full stereo .. 100 mono
    bool normalize = false;
};

class Mixer {
public:
    explicit Mixer(int32_t sample_rate) : sample_rate_(sample_rate) {}

    // Mixes `frames` frames of `left` and `right` (changed in place) into
    // interleaved 16-bit stereo `out`.
    void Process(float* left, float* right, int32_t frames, const MixSettings& settings,
                 int16_t* out);

    // Back to unity gain, for a song that starts afresh.
    void ResetNormalizer() {
        normalize_gain_ = 1.0f;
        hold_frames_left_ = 0;
    }
    // The normaliser's gain in percent while normalisation is on, else 0.
    int32_t NormalizeGainPercent() const { return gain_percent_.load(std::memory_order_relaxed); }

    // Normalised output peaks at this fraction of full scale.
    static constexpr float kNormalizeTarget = 0.95f;
    static constexpr float kMaxNormalizeGain = 8.0f;
    // After a fall the normaliser keeps its gain this long before rising again.
    static constexpr int32_t kNormalizeHoldMs = 1000;

private:
    int32_t sample_rate_;
    float normalize_gain_ = 1.0f;
    float output_gain_ = 1.0f;
    int32_t hold_frames_left_ = 0;
    std::atomic<int32_t> gain_percent_{0};
};

}  // namespace arcsnd
