// SPDX-License-Identifier: GPL-3.0-or-later
#include "mixer.h"

#include <algorithm>
#include <cmath>

namespace arcsnd {

namespace {

// How fast the normaliser lifts a quiet song: it doubles its gain per second.
constexpr float kRisePerSecond = 2.0f;

int16_t ToSample(float value) {
    return static_cast<int16_t>(std::lrint(std::clamp(value, -32768.0f, 32767.0f)));
}

}  // namespace

void Mixer::Process(float* left, float* right, int32_t frames, const MixSettings& settings,
                    int16_t* out) {
    if (frames <= 0) return;

    // Stereo width: at 100 both sides carry the average of the two.
    const float mix = std::clamp(settings.stereo_mix, 0, 100) / 200.0f;
    if (mix > 0.0f) {
        for (int32_t i = 0; i < frames; ++i) {
            const float l = left[i];
            const float r = right[i];
            left[i] = l + (r - l) * mix;
            right[i] = r + (l - r) * mix;
        }
    }

    const float volume = std::max(0, settings.volume_percent) / 100.0f;
    const float fade = std::clamp(settings.fade_level, 0, 100) / 100.0f;
    const float output_gain = volume * fade;

    // The normaliser falls at once to whatever keeps this block's peak at the
    // target even at a volume above 100 %, then holds that gain for a while
    // before it rises slowly again. Rising on every quiet block only to fall on
    // the next loud one would make the gain (and the sound) pump.
    float norm_from = 1.0f;
    float norm_to = 1.0f;
    if (settings.normalize) {
        float peak = 0.0f;
        for (int32_t i = 0; i < frames; ++i) {
            peak = std::max(peak, std::max(std::fabs(left[i]), std::fabs(right[i])));
        }
        const float ceiling =
            peak > 0.0f ? kNormalizeTarget / (peak * std::max(1.0f, volume)) : kMaxNormalizeGain;
        float wanted = normalize_gain_;
        if (ceiling < normalize_gain_) {
            wanted = ceiling;
            hold_frames_left_ = sample_rate_ * kNormalizeHoldMs / 1000;
        } else if (hold_frames_left_ > 0) {
            hold_frames_left_ = std::max(0, hold_frames_left_ - frames);
        } else {
            const float rise =
                std::exp2(static_cast<float>(frames) / sample_rate_ * std::log2(kRisePerSecond));
            wanted = std::min({normalize_gain_ * rise, kMaxNormalizeGain, ceiling});
        }
        norm_from = wanted > normalize_gain_ ? normalize_gain_ : wanted;
        norm_to = wanted;
        normalize_gain_ = wanted;
        gain_percent_.store(static_cast<int32_t>(std::lround(wanted * 100.0f)),
                            std::memory_order_relaxed);
    } else {
        gain_percent_.store(0, std::memory_order_relaxed);
    }

    // Gains move across the block, so a volume or fade step does not click.
    const float step = 1.0f / static_cast<float>(frames);
    for (int32_t i = 0; i < frames; ++i) {
        const float t = (i + 1) * step;
        const float gain = (norm_from + (norm_to - norm_from) * t) *
                           (output_gain_ + (output_gain - output_gain_) * t) * 32767.0f;
        out[2 * i] = ToSample(left[i] * gain);
        out[2 * i + 1] = ToSample(right[i] * gain);
    }
    output_gain_ = output_gain;
}

}  // namespace arcsnd
