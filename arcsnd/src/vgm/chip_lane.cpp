// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm/chip_lane.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace arcsnd::vgm {

namespace {

// The low-pass cuts at this fraction of the output's Nyquist frequency,
// leaving room for the window's transition band.
constexpr double kCutoffFraction = 0.9;
// Sinc lobes either side of the centre. Four put tones that would fold back
// 40 dB down or more while 15 kHz loses half a dB; three lose 1.2 dB there and
// let 26 kHz through at -24 dB.
constexpr int kLobes = 4;
constexpr int kKernelStepsPerLobe = 256;

double Sinc(double x) {
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

}  // namespace

ChipLane::ChipLane(chips::SoundChip* chip, double output_rate, double vgm_rate)
    : chip_(chip),
      native_per_output_(chip->SampleRate() / output_rate),
      native_per_vgm_sample_(chip->SampleRate() / vgm_rate),
      windowed_(native_per_output_ != 1.0) {
    if (windowed_) {
        // Distances are in native samples; one lobe spans `lobe` of them. The
        // cut-off sits below the lower of the two Nyquist frequencies: going
        // down it stops what would fold back, going up the images of the
        // chip's own rate.
        const double lobe = std::max(native_per_output_, 1.0) / kCutoffFraction;
        reach_ = static_cast<int32_t>(std::ceil(kLobes * lobe));
        kernel_scale_ = kKernelStepsPerLobe / lobe;
        kernel_.resize(kLobes * kKernelStepsPerLobe + 2);
        for (size_t i = 0; i < kernel_.size(); ++i) {
            const double x = static_cast<double>(i) / kKernelStepsPerLobe;  // in lobes
            kernel_[i] = x >= kLobes ? 0.0f : static_cast<float>(Sinc(x) * Sinc(x / kLobes));
        }
    } else {
        reach_ = 1;
    }
    Clear();
}

void ChipLane::Clear() {
    base_ = -(reach_ + 1);
    buffer_.assign(static_cast<size_t>(reach_ + 1), chips::StereoSample{});
}

void ChipLane::RenderUntil(int64_t native_index) {
    const int64_t rendered = base_ + static_cast<int64_t>(buffer_.size());
    if (native_index <= rendered) return;
    const size_t old_size = buffer_.size();
    buffer_.resize(old_size + static_cast<size_t>(native_index - rendered));
    chip_->Render(buffer_.data() + old_size, buffer_.size() - old_size);
}

void ChipLane::RenderUntilTime(double vgm_time) {
    RenderUntil(static_cast<int64_t>(std::floor(vgm_time * native_per_vgm_sample_)));
}

float ChipLane::ResampleWindowed(const chips::StereoSample* samples, double position,
                                 float& right) const {
    const auto first = static_cast<int64_t>(std::ceil(position - reach_));
    const auto last = static_cast<int64_t>(std::floor(position + reach_));
    float sum_left = 0.0f;
    float sum_right = 0.0f;
    float weight_sum = 0.0f;
    for (int64_t i = first; i <= last; ++i) {
        const auto step = static_cast<size_t>(std::fabs(i - position) * kernel_scale_);
        const float weight = step < kernel_.size() ? kernel_[step] : 0.0f;
        const chips::StereoSample& s = samples[i - base_];
        sum_left += weight * static_cast<float>(s.left);
        sum_right += weight * static_cast<float>(s.right);
        weight_sum += weight;
    }
    // Dividing by the weights' sum keeps DC at unity whatever the phase.
    const float norm = weight_sum != 0.0f ? 1.0f / weight_sum : 0.0f;
    right = sum_right * norm;
    return sum_left * norm;
}

void ChipLane::MixInto(float* left, float* right, int32_t frames, int64_t first_frame, float gain) {
    if (frames <= 0) return;
    const double last_position = static_cast<double>(first_frame + frames - 1) * native_per_output_;
    RenderUntil(static_cast<int64_t>(std::floor(last_position)) + reach_ + 1);
    const chips::StereoSample* samples = buffer_.data();
    for (int32_t j = 0; j < frames; ++j) {
        const double position = static_cast<double>(first_frame + j) * native_per_output_;
        if (windowed_) {
            float sample_right = 0.0f;
            const float sample_left = ResampleWindowed(samples, position, sample_right);
            left[j] += sample_left * gain;
            right[j] += sample_right * gain;
        } else {
            const auto index = static_cast<int64_t>(std::floor(position));
            const auto fraction = static_cast<float>(position - static_cast<double>(index));
            const chips::StereoSample& a = samples[index - base_];
            const chips::StereoSample& b = samples[index + 1 - base_];
            left[j] += (static_cast<float>(a.left) + (b.left - a.left) * fraction) * gain;
            right[j] += (static_cast<float>(a.right) + (b.right - a.right) * fraction) * gain;
        }
    }
    // Keep what the next block's first frames still read.
    const double next_position = static_cast<double>(first_frame + frames) * native_per_output_;
    const int64_t keep_from = static_cast<int64_t>(std::floor(next_position)) - reach_ - 1;
    if (keep_from > base_) {
        const auto drop = static_cast<size_t>(
            std::min<int64_t>(keep_from - base_, static_cast<int64_t>(buffer_.size())));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(drop));
        base_ += static_cast<int64_t>(drop);
    }
}

}  // namespace arcsnd::vgm
