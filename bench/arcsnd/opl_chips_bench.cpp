// SPDX-License-Identifier: GPL-3.0-or-later
// Render speed of the OPL family's cores as a multiple of real time (counter
// "x_realtime", one core): a second of every voice busy per iteration.
#include <benchmark/benchmark.h>

#include <vector>

#include "chips/ym2413.h"
#include "chips/ym3812.h"

namespace {

using arcsnd::chips::SoundChip;
using arcsnd::chips::StereoSample;

constexpr double kClockHz = 3579545.0;

// Nine FM voices with feedback, vibrato and tremolo on, a chord spread over
// four octaves; with `drums`, six voices and all five drums.
void StartBusyOpl(arcsnd::chips::Ym3812& chip, bool drums) {
    chip.Write(0, 0x01, 0x20);
    chip.Write(0, 0xbd, 0xc0);
    for (int offset : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21}) {
        chip.Write(0, 0x20 + offset, 0xe1 + (offset & 3));
        chip.Write(0, 0x40 + offset, 0x10);
        chip.Write(0, 0x60 + offset, 0xf2);
        chip.Write(0, 0x80 + offset, 0x24);
        chip.Write(0, 0xe0 + offset, offset & 3);
    }
    for (int channel = 0; channel < 9; ++channel) {
        chip.Write(0, 0xc0 + channel, 0x0e);
        chip.Write(0, 0xa0 + channel, 0x44 + 16 * channel);
        chip.Write(0, 0xb0 + channel, 0x22 | ((2 + channel % 4) << 2));
    }
    if (drums) chip.Write(0, 0xbd, 0xff);
}

void StartBusyOpll(arcsnd::chips::Ym2413& chip, bool drums) {
    for (int channel = 0; channel < 9; ++channel) {
        chip.Write(0, 0x30 + channel, ((channel + 1) << 4) | 0x02);
        chip.Write(0, 0x10 + channel, 0x22 + 16 * channel);
        chip.Write(0, 0x20 + channel, 0x11 | ((2 + channel % 4) << 1));
    }
    if (drums) chip.Write(0, 0x0e, 0x3f);
}

void RenderSeconds(benchmark::State& state, SoundChip& chip) {
    const size_t frames_per_second = static_cast<size_t>(chip.SampleRate());
    std::vector<StereoSample> out(frames_per_second);
    double seconds = 0;
    for (auto _ : state) {
        chip.Render(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        seconds += 1.0;
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

void BM_Ym3812(benchmark::State& state) {
    arcsnd::chips::Ym3812 chip(kClockHz);
    StartBusyOpl(chip, state.range(0) != 0);
    RenderSeconds(state, chip);
}
BENCHMARK(BM_Ym3812)->ArgName("drums")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Ym2413(benchmark::State& state) {
    arcsnd::chips::Ym2413 chip(kClockHz);
    StartBusyOpll(chip, state.range(0) != 0);
    RenderSeconds(state, chip);
}
BENCHMARK(BM_Ym2413)->ArgName("drums")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
