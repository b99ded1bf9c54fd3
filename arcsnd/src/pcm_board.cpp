// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "board.h"
#include "voice_parts.h"

namespace arcsnd {

namespace {

constexpr int32_t kPcmVoices = 8;
constexpr float kVoiceLevel = 0.48f;

int32_t DrumSample(int32_t pitch) {
    switch (pitch) {
        case kKick:
            return kKickSample;
        case kSnare:
            return kSnareSample;
        case kOpenHat:
            return kOpenHatSample;
        case kCrash:
            return kCrashSample;
        default:
            return kClosedHatSample;
    }
}

// Plays one sample of the bank, resampled to the note's pitch with linear
// interpolation, looping where the sample has a loop.
class PcmVoice : public VoiceBase {
public:
    void NoteOn(const SampleBank& bank, const Instrument& instrument, int32_t pitch, float gain,
                float pan, float sample_rate) {
        const int32_t number = instrument.Kit() ? DrumSample(pitch) : instrument.a;
        if (number < 0 || number >= static_cast<int32_t>(bank.samples.size()) ||
            bank.samples[number].length < 2) {
            envelope_.Stop();
            return;
        }
        sample_ = bank.samples[number];
        data_ = bank.data.data();
        double ratio = static_cast<double>(sample_.rate_hz) / sample_rate;
        if (!instrument.Kit()) ratio *= std::exp2((pitch - instrument.b) / 12.0);
        step_ = ratio;
        position_ = 0.0;
        Instrument shape = instrument;
        if (instrument.Kit()) shape.attack = 0, shape.sustain = 127, shape.release = 2;
        Begin(shape, instrument, gain, pan, sample_rate);
    }

    void Render(float* left, float* right, int32_t frames) {
        if (!envelope_.Active()) return;
        const double step = step_ * vibrato_.Advance(frames, sample_rate_);
        const double end = sample_.length - 1;
        const bool loops = sample_.loop_start != SampleInfo::kNoLoop;
        const double loop_length = loops ? sample_.length - 1 - sample_.loop_start : 0.0;
        const int8_t* pcm = data_ + sample_.offset;
        for (int32_t i = 0; i < frames; ++i) {
            if (position_ >= end) {
                if (!loops || loop_length <= 0.0) {
                    envelope_.Stop();
                    return;
                }
                position_ -=
                    loop_length * std::floor((position_ - sample_.loop_start) / loop_length);
            }
            const int32_t index = static_cast<int32_t>(position_);
            const float fraction = static_cast<float>(position_ - index);
            const float a = pcm[index];
            const float b = pcm[index + 1];
            const float sample = (a + (b - a) * fraction) * (1.0f / 128.0f) * envelope_.Next();
            left[i] += sample * left_;
            right[i] += sample * right_;
            position_ += step;
        }
    }

private:
    SampleInfo sample_;
    const int8_t* data_ = nullptr;
    double position_ = 0.0;
    double step_ = 1.0;
};

class PcmBoard final : public Board {
public:
    PcmBoard(int32_t sample_rate, const SampleBank* samples)
        : sample_rate_(static_cast<float>(sample_rate)), samples_(samples) {}

    int32_t VoiceCount() const override { return kPcmVoices; }

    void NoteOn(int32_t voice, const Instrument& instrument, int32_t pitch, float gain,
                float pan) override {
        if (samples_ && voice >= 0 && voice < kPcmVoices) {
            voices_[voice].NoteOn(*samples_, instrument, pitch, gain * kVoiceLevel, pan,
                                  sample_rate_);
        }
    }
    void NoteOff(int32_t voice) override {
        if (voice >= 0 && voice < kPcmVoices) voices_[voice].NoteOff();
    }
    void Reset() override {
        voices_.fill(PcmVoice{});  // a song sounds the same every time it starts
    }
    void Render(float* left, float* right, int32_t frames) override {
        for (int32_t v = 0; v < kPcmVoices; ++v) {
            const RenderTarget to = TargetOf(v, left, right, frames);
            voices_[v].Render(to.left, to.right, frames);
        }
    }
    std::string VoiceName(int32_t voice) const override {
        return voice >= 0 && voice < kPcmVoices ? "PCM " + std::to_string(voice + 1)
                                                : std::string();
    }

private:
    float sample_rate_;
    const SampleBank* samples_;
    std::array<PcmVoice, kPcmVoices> voices_;
};

}  // namespace

std::unique_ptr<Board> MakePcmBoard(int32_t sample_rate, const SampleBank* samples) {
    return std::make_unique<PcmBoard>(sample_rate, samples);
}

}  // namespace arcsnd
