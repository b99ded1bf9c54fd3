// SPDX-License-Identifier: GPL-3.0-or-later
// The normaliser block by block, as the pump drives it: 10 ms blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "mixer.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kBlockFrames = kRate / 100;
constexpr int32_t kBlocksPerSecond = 100;

// A signal's value at a frame counted from the start.
using Signal = std::function<float(int64_t frame)>;

Signal Tone(float amplitude, float hz) {
    return [=](int64_t frame) {
        return amplitude *
               std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(frame) / kRate);
    };
}

// Renders blocks of `signal` through the mixer and records the gain percent
// after each one; `peak_out` gets the largest output sample.
class NormalizerRun {
public:
    explicit NormalizerRun(Signal signal) : signal_(std::move(signal)) {
        settings_.normalize = true;
    }

    std::vector<int32_t> Blocks(int32_t count) {
        std::vector<int32_t> gains;
        std::vector<float> left(kBlockFrames);
        std::vector<float> right(kBlockFrames);
        std::vector<int16_t> out(2 * kBlockFrames);
        for (int32_t block = 0; block < count; ++block) {
            for (int32_t i = 0; i < kBlockFrames; ++i) left[i] = right[i] = signal_(frame_ + i);
            frame_ += kBlockFrames;
            mixer_.Process(left.data(), right.data(), kBlockFrames, settings_, out.data());
            for (int16_t sample : out) peak_out = std::max(peak_out, std::abs(int32_t{sample}));
            gains.push_back(mixer_.NormalizeGainPercent());
        }
        return gains;
    }

    void SetSignal(Signal signal) { signal_ = std::move(signal); }
    void ResetNormalizer() { mixer_.ResetNormalizer(); }
    int32_t peak_out = 0;

private:
    arcsnd::Mixer mixer_{kRate};
    arcsnd::MixSettings settings_;
    Signal signal_;
    int64_t frame_ = 0;
};

int32_t Changes(const std::vector<int32_t>& gains) {
    int32_t changes = 0;
    for (size_t i = 1; i < gains.size(); ++i) changes += gains[i] != gains[i - 1];
    return changes;
}

struct SteadyCase {
    const char* name;
    Signal signal;
};

// Once lifted, a song at a steady loudness keeps a steady gain: after the hold
// it tries a little more and falls back, but it never follows each block's
// peak (which would change the gain shown nearly every block).
TEST(NormalizerTest, SteadyLoudnessKeepsASteadyGain) {
    const SteadyCase cases[] = {
        {"tone whose block peaks differ slightly", Tone(0.2f, 441.7f)},
        {"loud and slightly softer blocks in turn",
         [](int64_t frame) {
             const float amplitude = (frame / kBlockFrames) % 2 == 0 ? 0.5f : 0.45f;
             return Tone(amplitude, 1000.0f)(frame);
         }},
        {"beat of two blocks loud, three soft",
         [](int64_t frame) {
             const float amplitude = (frame / kBlockFrames) % 5 < 2 ? 0.3f : 0.1f;
             return Tone(amplitude, 220.0f)(frame);
         }},
    };
    for (const SteadyCase& c : cases) {
        SCOPED_TRACE(c.name);
        NormalizerRun run(c.signal);
        run.Blocks(5 * kBlocksPerSecond);  // lifted to its level meanwhile
        const std::vector<int32_t> gains = run.Blocks(10 * kBlocksPerSecond);
        EXPECT_GT(gains.back(), 100) << "a quiet song is lifted";
        EXPECT_LE(Changes(gains), 4 * 10) << "a few changes a second at most";
        EXPECT_LE(run.peak_out, 32767 * 96 / 100) << "never above the target";
    }
}

TEST(NormalizerTest, FallsAtOnceThenHoldsBeforeRisingAgain) {
    NormalizerRun run(Tone(0.2f, 441.0f));
    run.Blocks(5 * kBlocksPerSecond);
    EXPECT_EQ(run.Blocks(1).back(), 475) << "0.95 / 0.2";

    run.SetSignal(Tone(0.5f, 441.0f));
    run.peak_out = 0;
    EXPECT_EQ(run.Blocks(1).back(), 190) << "the loud block itself is cut";
    EXPECT_LE(run.peak_out, 32767 * 96 / 100);

    run.SetSignal(Tone(0.2f, 441.0f));
    const std::vector<int32_t> held = run.Blocks(kBlocksPerSecond * 9 / 10);
    EXPECT_EQ(held.front(), 190);
    EXPECT_EQ(held.back(), 190) << "held for a second after the fall";
    const std::vector<int32_t> rising = run.Blocks(kBlocksPerSecond / 2);
    EXPECT_GT(rising.back(), 200) << "then rising again";
    EXPECT_LT(rising.back(), 475) << "slowly";
}

// A song that starts afresh rises from unity at once, whatever the last one held.
TEST(NormalizerTest, ResetDropsTheHoldWithTheGain) {
    NormalizerRun run(Tone(0.2f, 441.0f));
    run.Blocks(kBlocksPerSecond);
    run.SetSignal(Tone(0.9f, 441.0f));
    run.Blocks(1);  // a fall: the hold starts
    run.ResetNormalizer();
    run.SetSignal(Tone(0.2f, 441.0f));
    EXPECT_EQ(run.Blocks(1).back(), 101);
}

}  // namespace
