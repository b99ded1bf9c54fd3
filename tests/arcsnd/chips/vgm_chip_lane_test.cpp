// SPDX-License-Identifier: GPL-3.0-or-later
// The resampler between a chip's own rate and the output rate: what passes,
// what is filtered out.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "vgm/chip_lane.h"

namespace arcsnd::vgm {
namespace {

class SineChip : public chips::SoundChip {
public:
    SineChip(double rate_hz, double tone_hz) : rate_hz_(rate_hz), tone_hz_(tone_hz) {}
    double SampleRate() const override { return rate_hz_; }
    void Reset() override { frame_ = 0; }
    void Write(int, int, int) override {}
    void Render(chips::StereoSample* out, size_t frames) override {
        for (size_t i = 0; i < frames; ++i, ++frame_) {
            const double phase = 2.0 * std::numbers::pi * tone_hz_ * frame_ / rate_hz_;
            const auto value = static_cast<int32_t>(std::lround(8192.0 * std::sin(phase)));
            out[i] = {value, value};
        }
    }

private:
    double rate_hz_;
    double tone_hz_;
    int64_t frame_ = 0;
};

// The output's level at `probe_hz` in dB relative to the tone's level at the
// chip's rate (a Hann-windowed single-bin transform over one second).
double LevelDb(double chip_rate, double tone_hz, double probe_hz) {
    constexpr int32_t kOutputRate = 44100;
    SineChip chip(chip_rate, tone_hz);
    ChipLane lane(&chip, kOutputRate, 44100.0);
    const int32_t frames = kOutputRate;
    std::vector<float> left(frames, 0.0f);
    std::vector<float> right(frames, 0.0f);
    for (int32_t done = 0; done < frames; done += 500) {
        lane.MixInto(left.data() + done, right.data() + done, std::min(500, frames - done), done,
                     1.0f);
    }
    const int32_t from = frames / 10;  // past the start-up
    const int32_t count = frames - from;
    double real = 0.0;
    double imaginary = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / count);
        const double phase = 2.0 * std::numbers::pi * probe_hz * (from + i) / kOutputRate;
        real += left[from + i] * window * std::cos(phase);
        imaginary += left[from + i] * window * std::sin(phase);
    }
    const double amplitude = 2.0 * std::hypot(real, imaginary) / (count * 0.5);
    return 20.0 * std::log10(amplitude / 8192.0 + 1e-12);
}

TEST(ChipLaneTest, PassesTheAudioBandAndStopsAliasesAndImages) {
    struct Case {
        const char* what;
        double chip_rate;
        double tone_hz;
        double probe_hz;
        double min_db;
        double max_db;
    };
    const Case cases[] = {
        // Audible tones pass nearly untouched, down and up.
        {"OPM 1 kHz", 55930.0, 1000.0, 1000.0, -0.1, 0.1},
        {"OPM 15 kHz", 55930.0, 15000.0, 15000.0, -1.0, 0.1},
        {"PSG at full rate, 1 kHz", 223722.0, 1000.0, 1000.0, -0.1, 0.1},
        {"ADPCM 440 Hz", 7576.0, 440.0, 440.0, -0.2, 0.1},
        // Tones above 22.05 kHz would fold back into the audible band.
        {"OPM 26 kHz folded to 18.1 kHz", 55930.0, 26000.0, 18100.0, -200.0, -40.0},
        {"PSG 30 kHz folded to 14.1 kHz", 223722.0, 30000.0, 14100.0, -200.0, -40.0},
        {"PSG 90 kHz folded to 1.8 kHz", 223722.0, 90000.0, 1800.0, -200.0, -40.0},
        // A slow chip's rate mirrors its tones: 3 kHz at 7,576 Hz also
        // sounds at 4,576 Hz unless filtered.
        {"ADPCM 3 kHz image", 7576.0, 3000.0, 4576.0, -200.0, -40.0},
        {"ADPCM 440 Hz image", 7576.0, 440.0, 7136.0, -200.0, -40.0},
    };
    for (const Case& c : cases) {
        const double db = LevelDb(c.chip_rate, c.tone_hz, c.probe_hz);
        EXPECT_GE(db, c.min_db) << c.what;
        EXPECT_LE(db, c.max_db) << c.what;
    }
}

TEST(ChipLaneTest, ChipAtTheOutputRatePassesSampleForSample) {
    SineChip chip(44100.0, 1234.0);
    SineChip reference(44100.0, 1234.0);
    ChipLane lane(&chip, 44100.0, 44100.0);
    std::vector<float> left(1000, 0.0f);
    std::vector<float> right(1000, 0.0f);
    lane.MixInto(left.data(), right.data(), 600, 0, 1.0f);
    lane.MixInto(left.data() + 600, right.data() + 600, 400, 600, 1.0f);
    std::vector<chips::StereoSample> expected(1000);
    reference.Render(expected.data(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(left[i], static_cast<float>(expected[i].left)) << i;
    }
}

}  // namespace
}  // namespace arcsnd::vgm
