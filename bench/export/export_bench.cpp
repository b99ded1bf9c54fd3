// Export of a whole game: 30 songs of 3 minutes each, faded and encoded as
// FLAC, with a render that copies a prepared second of sound so that the
// figure is the export's own cost (fade, encoding, writing).
#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "export/export_plan.h"
#include "export/export_run.h"
#include "model/engine_api.h"

namespace {

constexpr int32_t kSampleRate = 44100;
constexpr int32_t kSongCount = 30;
constexpr int32_t kSongMs = 180000;

// A second of chip-like sound: two detuned pulse waves, a decaying tone and
// a little noise, which compresses as real game music roughly does.
class PreparedSoundEngine final : public EngineApi {
public:
    int32_t Init(void*, arcsnd_callback) override { return 0; }
    int32_t Run(int32_t, int32_t) override { return 0; }
    void SetOption(int32_t, int32_t) override {}
    int32_t InfoInt(int32_t, int32_t) override { return 0; }
    std::string InfoStr(int32_t, int32_t) override { return {}; }
    void Shutdown() override {}

    PreparedSoundEngine() : second_(2 * kSampleRate) {
        uint32_t noise = 1;
        for (int32_t i = 0; i < kSampleRate; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double t = static_cast<double>(i) / kSampleRate;
            const double pulse = std::fmod(t * 220.0, 1.0) < 0.25 ? 0.3 : -0.3;
            const double pulse2 = std::fmod(t * 331.0, 1.0) < 0.5 ? 0.2 : -0.2;
            const double tone = std::sin(t * 2 * M_PI * 660.0) * std::exp(-4 * std::fmod(t, 0.25));
            const double hiss = static_cast<double>(noise >> 20) / 4096.0 * 0.05;
            second_[2 * i] = static_cast<int16_t>((pulse + tone * 0.3 + hiss) * 20000);
            second_[2 * i + 1] = static_cast<int16_t>((pulse2 + tone * 0.3 - hiss) * 20000);
        }
    }
    bool HasRender() const override { return true; }
    int32_t Render(int32_t, int32_t first_frame, int16_t* frames, int32_t frame_count) override {
        for (int32_t done = 0; done < frame_count;) {
            const int32_t at = (first_frame + done) % kSampleRate;
            const int32_t run = std::min(frame_count - done, kSampleRate - at);
            std::memcpy(frames + 2 * done, second_.data() + 2 * at,
                        2 * sizeof(int16_t) * static_cast<size_t>(run));
            done += run;
        }
        return frame_count;
    }

private:
    std::vector<int16_t> second_;
};

void BM_ExportThirtySongs(benchmark::State& state) {
    PreparedSoundEngine engine;
    Settings settings;
    settings.SAMPLE_RATE = kSampleRate;
    settings.DEFAULT_PLAYTIME = kSongMs;
    settings.FADEOUT = true;
    settings.FADEOUT_LENGTH = 10000;
    std::vector<ExportChoice> choices;
    for (int32_t song = 0; song < kSongCount; ++song)
        choices.push_back({song, song + 1, "Song " + std::to_string(song), 0});
    const ExportPlan plan = PlanExport(choices, {"Game", "Maker", "1990", "game"}, settings);
    const std::atomic<bool> cancel{false};
    for (auto _ : state) {
        QTemporaryDir folder;
        const ExportOutcome outcome =
            RunExport(engine, plan, folder.path().toStdString(), cancel, nullptr);
        if (outcome.result != ExportResult::Done) state.SkipWithError(outcome.reason.c_str());
    }
    state.counters["songs"] = kSongCount;
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(kSongCount) * kSongMs / 1000.0 * state.iterations(),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportThirtySongs)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
