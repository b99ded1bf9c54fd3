// SPDX-License-Identifier: GPL-3.0-or-later
// Export of a whole game: 30 songs of 3 minutes each, faded and encoded as
// FLAC. One render copies a prepared second of sound, so that its figure is
// the export's own cost (fade, encoding, writing); the other synthesises a
// demo game's song through the engine's sequencer and mixer, as the engine's
// render does, for the whole cost with real sound.
#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "arcsnd.h"
#include "catalogue.h"
#include "export/export_plan.h"
#include "export/export_run.h"
#include "loaded_game.h"
#include "mixer.h"
#include "model/engine_api.h"

namespace {

constexpr int32_t kSampleRate = 44100;
constexpr int32_t kSongCount = 30;
constexpr int32_t kSongMs = 180000;

// Only the render matters here: every other engine call does nothing.
class RenderOnlyEngine : public EngineApi {
public:
    int32_t Init(void*, arcsnd_callback) override { return 0; }
    int32_t Run(int32_t, int32_t) override { return 0; }
    void SetOption(int32_t, int32_t) override {}
    int32_t InfoInt(int32_t, int32_t) override { return 0; }
    std::string InfoStr(int32_t, int32_t) override { return {}; }
    void Shutdown() override {}
};

// A second of chip-like sound: two detuned pulse waves, a decaying tone and
// a little noise, which compresses as real game music roughly does.
class PreparedSoundEngine final : public RenderOnlyEngine {
public:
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

// The demo game's default song, synthesised block by block from its start.
class SynthesisedSoundEngine final : public RenderOnlyEngine {
public:
    explicit SynthesisedSoundEngine(const char* set_name)
        : games_(arcsnd::Catalogue::Demo()), mixer_(kSampleRate) {
        for (int32_t g = 0; g < games_->GameCount(); ++g) {
            if (games_->Game(g).set_name != set_name) continue;
            std::vector<std::vector<uint8_t>> images;
            for (int32_t j = 0; j < games_->Game(g).image_count; ++j)
                images.push_back(games_->ImageContent(g, j));
            std::string error;
            game_ = arcsnd::MakeLoadedGame(*games_, g, std::move(images), kSampleRate, error);
        }
        settings_.normalize = true;
    }
    bool HasRender() const override { return game_ != nullptr; }
    int32_t Render(int32_t, int32_t first_frame, int16_t* frames, int32_t frame_count) override {
        if (!game_) return -1;
        if (first_frame == 0) game_->sequencer->Start(game_->program.default_song);
        for (int32_t done = 0; done < frame_count;) {
            const int32_t block = std::min(kBlockFrames, frame_count - done);
            std::fill(left_, left_ + block, 0.0f);
            std::fill(right_, right_ + block, 0.0f);
            game_->sequencer->Render(left_, right_, block);
            mixer_.Process(left_, right_, block, settings_, frames + 2 * done);
            done += block;
        }
        return frame_count;
    }

private:
    static constexpr int32_t kBlockFrames = 441;
    std::unique_ptr<arcsnd::Catalogue> games_;
    std::unique_ptr<arcsnd::LoadedGame> game_;
    arcsnd::Mixer mixer_;
    arcsnd::MixSettings settings_;
    float left_[kBlockFrames];
    float right_[kBlockFrames];
};

// x_real_time: seconds of music exported per second of CPU time.
void ExportThirtySongs(benchmark::State& state, EngineApi& engine) {
    if (!engine.HasRender()) {
        state.SkipWithError("cannot load the demo game");
        return;
    }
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
void BM_ExportPreparedSound(benchmark::State& state) {
    PreparedSoundEngine engine;
    ExportThirtySongs(state, engine);
}
BENCHMARK(BM_ExportPreparedSound)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ExportSynthesisedFm(benchmark::State& state) {
    SynthesisedSoundEngine engine("kngtrd");
    ExportThirtySongs(state, engine);
}
BENCHMARK(BM_ExportSynthesisedFm)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
