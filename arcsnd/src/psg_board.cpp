// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "board.h"
#include "voice_parts.h"

namespace arcsnd {

namespace {

constexpr int32_t kSquareVoices = 4;
constexpr int32_t kNoiseVoices = 2;
constexpr float kVoiceLevel = 0.36f;

// A square wave with a choice of duty cycles; its level moves in 16 steps,
// like the attenuator of a tone chip.
class SquareVoice : public VoiceBase {
public:
    void NoteOn(const Instrument& instrument, int32_t pitch, float gain, float pan,
                float sample_rate) {
        static constexpr uint32_t kDuty[] = {0x20000000u, 0x40000000u, 0x80000000u, 0xC0000000u};
        duty_ = kDuty[instrument.a & 3];
        hz_ = NoteHz(static_cast<float>(pitch));
        Begin(instrument, instrument, gain, pan, sample_rate);
    }

    void Render(float* left, float* right, int32_t frames) {
        if (!envelope_.Active()) return;
        const float factor = vibrato_.Advance(frames, sample_rate_);
        const uint32_t step = PhaseStep(hz_ * factor, sample_rate_);
        for (int32_t i = 0; i < frames; ++i) {
            phase_ += step;
            const float level = std::floor(envelope_.Next() * 15.0f + 0.5f) * (1.0f / 15.0f);
            const float sample = phase_ < duty_ ? level : -level;
            left[i] += sample * left_;
            right[i] += sample * right_;
        }
    }

private:
    uint32_t phase_ = 0;
    uint32_t duty_ = 0x80000000u;
    float hz_ = 440.0f;
};

class PsgBoard final : public Board {
public:
    explicit PsgBoard(int32_t sample_rate)
        : sample_rate_(static_cast<float>(sample_rate)),
          smooth_(1.0f - std::exp(-6.2831853f * 9000.0f / sample_rate_)) {}

    int32_t VoiceCount() const override { return kSquareVoices + kNoiseVoices; }

    void NoteOn(int32_t voice, const Instrument& instrument, int32_t pitch, float gain,
                float pan) override {
        if (voice >= 0 && voice < kSquareVoices) {
            squares_[voice].NoteOn(instrument, pitch, gain * kVoiceLevel, pan, sample_rate_);
        } else if (voice >= kSquareVoices && voice < VoiceCount()) {
            noises_[voice - kSquareVoices].NoteOn(instrument, pitch, gain * kVoiceLevel, pan,
                                                  sample_rate_);
        }
    }
    void NoteOff(int32_t voice) override {
        if (voice >= 0 && voice < kSquareVoices) squares_[voice].NoteOff();
        if (voice >= kSquareVoices && voice < VoiceCount())
            noises_[voice - kSquareVoices].NoteOff();
    }
    void Reset() override {
        // Fresh voices: a song sounds the same every time it starts.
        squares_.fill(SquareVoice{});
        noises_.fill(NoiseVoice{});
        low_left_ = low_right_ = 0.0f;
    }

    void Render(float* left, float* right, int32_t frames) override {
        std::array<float, kChunk> mix_left;
        std::array<float, kChunk> mix_right;
        for (int32_t done = 0; done < frames;) {
            const int32_t n = std::min(kChunk, frames - done);
            mix_left.fill(0.0f);
            mix_right.fill(0.0f);
            for (int32_t v = 0; v < VoiceCount(); ++v) {
                const RenderTarget to = TargetOf(v, mix_left.data(), mix_right.data(), n);
                if (v < kSquareVoices) {
                    squares_[v].Render(to.left, to.right, n);
                } else {
                    noises_[v - kSquareVoices].Render(to.left, to.right, n);
                }
            }
            // The board's output filter takes the edge off the squares.
            for (int32_t i = 0; i < n; ++i) {
                low_left_ += smooth_ * (mix_left[i] - low_left_);
                low_right_ += smooth_ * (mix_right[i] - low_right_);
                left[done + i] += low_left_;
                right[done + i] += low_right_;
            }
            done += n;
        }
    }

    std::string VoiceName(int32_t voice) const override {
        if (voice >= 0 && voice < kSquareVoices) return "Square " + std::to_string(voice + 1);
        if (voice >= kSquareVoices && voice < VoiceCount())
            return "Noise " + std::to_string(voice - kSquareVoices + 1);
        return {};
    }

private:
    static constexpr int32_t kChunk = 256;
    float sample_rate_;
    float smooth_;
    float low_left_ = 0.0f;
    float low_right_ = 0.0f;
    std::array<SquareVoice, kSquareVoices> squares_;
    std::array<NoiseVoice, kNoiseVoices> noises_;
};

}  // namespace

std::unique_ptr<Board> MakePsgBoard(int32_t sample_rate) {
    return std::make_unique<PsgBoard>(sample_rate);
}

}  // namespace arcsnd
