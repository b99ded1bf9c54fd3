// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/adpcm_b.h"

#include <algorithm>

#include "chips/rom_image.h"

namespace arcsnd::chips {

namespace {

constexpr size_t kMaxRomSize = 0x1000000;
constexpr int kControl = 0x10;
constexpr int kPan = 0x11;
constexpr int kStartLow = 0x12;
constexpr int kEndLow = 0x14;
constexpr int kDeltaNLow = 0x19;
constexpr int kLevel = 0x1B;
constexpr int kControlStart = 0x80;
constexpr int kControlRepeat = 0x10;
constexpr int kControlReset = 0x01;
constexpr int kInitialStep = 127;
constexpr int kMinStep = 127;
constexpr int kMaxStep = 24576;
// The step's scale factors for magnitudes 0-7, in 64ths.
constexpr std::array<int, 8> kStepScale64 = {57, 57, 57, 57, 77, 102, 128, 153};

}  // namespace

AdpcmB::AdpcmB() { Reset(); }

void AdpcmB::Reset() {
    registers_.fill(0);
    playing_ = false;
    phase_q16_ = 0;
    signal_ = 0;
    step_ = kInitialStep;
    previous_sample_ = 0;
    current_sample_ = 0;
}

void AdpcmB::DecodeNibble(int nibble, int& signal, int& step) {
    const int magnitude = nibble & 7;
    const int difference = ((2 * magnitude + 1) * step) / 8;
    signal = std::clamp(signal + ((nibble & 8) ? -difference : difference), -32768, 32767);
    step = std::clamp((step * kStepScale64[magnitude]) / 64, kMinStep, kMaxStep);
}

void AdpcmB::Write(int reg, int value) {
    if (reg < 0 || reg >= static_cast<int>(registers_.size())) {
        return;
    }
    registers_[reg] = static_cast<uint8_t>(value);
    if (reg != kControl) {
        return;
    }
    if (value & kControlReset) {
        playing_ = false;
    } else if (value & kControlStart) {
        Start();
    }
}

void AdpcmB::Start() {
    const uint32_t start = registers_[kStartLow] | (registers_[kStartLow + 1] << 8);
    const uint32_t end = registers_[kEndLow] | (registers_[kEndLow + 1] << 8);
    nibble_address_ = start << 9;
    end_nibble_address_ = (end << 9) | 0x1FF;
    playing_ = nibble_address_ <= end_nibble_address_;
    signal_ = 0;
    step_ = kInitialStep;
    phase_q16_ = 0;
    previous_sample_ = 0;
    current_sample_ = 0;
}

void AdpcmB::DecodeNextSample() {
    if (nibble_address_ > end_nibble_address_) {
        if (!(registers_[kControl] & kControlRepeat)) {
            playing_ = false;
            return;
        }
        // On repeat the decoder starts afresh, as at the first start.
        const uint32_t start = registers_[kStartLow] | (registers_[kStartLow + 1] << 8);
        nibble_address_ = start << 9;
        signal_ = 0;
        step_ = kInitialStep;
    }
    const uint32_t byte_address = nibble_address_ >> 1;
    const uint8_t byte = byte_address < rom_.size() ? rom_[byte_address] : 0;
    const int nibble = (nibble_address_ & 1) ? (byte & 0x0F) : (byte >> 4);
    ++nibble_address_;
    DecodeNibble(nibble, signal_, step_);
    previous_sample_ = current_sample_;
    current_sample_ = signal_;
}

void AdpcmB::RenderAdd(StereoSample* out, size_t frames) {
    if (!playing_) {
        return;
    }
    const uint32_t delta_n = registers_[kDeltaNLow] | (registers_[kDeltaNLow + 1] << 8);
    const int32_t level = muted_ ? 0 : registers_[kLevel];
    const int pan = registers_[kPan];
    for (size_t frame = 0; frame < frames && playing_; ++frame) {
        phase_q16_ += delta_n;
        while (phase_q16_ >= (1u << 16) && playing_) {
            phase_q16_ -= 1u << 16;
            DecodeNextSample();
        }
        // Straight-line interpolation between the last two decoded samples.
        const int64_t fraction = phase_q16_;
        const int32_t sample = static_cast<int32_t>(
            previous_sample_ + (((current_sample_ - previous_sample_) * fraction) >> 16));
        // 16-bit signal to +-8192 at full level (255).
        const int32_t output = (sample * level) >> 10;
        if (pan & 0x80) {
            out[frame].left += output;
        }
        if (pan & 0x40) {
            out[frame].right += output;
        }
    }
}

void AdpcmB::WriteRom(uint32_t total_size, uint32_t start, const uint8_t* data, size_t size) {
    CopyIntoRom(rom_, total_size, start, data, size, kMaxRomSize);
}

}  // namespace arcsnd::chips
