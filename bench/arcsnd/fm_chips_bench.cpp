// SPDX-License-Identifier: GPL-3.0-or-later
// Render speed of the FM cores as a multiple of real time (counter
// "x_realtime", one core): a second of a busy patch at each chip's own rate,
// every voice keyed with feedback, modulators, vibrato and tremolo on.
#include <benchmark/benchmark.h>

#include <vector>

#include "chips/opn_fm.h"
#include "chips/ym2151.h"
#include "chips/ym2612.h"

namespace {

using arcsnd::chips::OpnFm;
using arcsnd::chips::SoundChip;
using arcsnd::chips::StereoSample;
using arcsnd::chips::Ym2151;
using arcsnd::chips::Ym2612;

// Frames per Render call; each second is rendered in whole blocks of this size.
constexpr size_t kBlockFrames = 512;

void LoadBusyYm2151(Ym2151& chip) {
    chip.Write(0, 0x18, 0xc8);  // LFO a few Hz, triangle, both depths
    chip.Write(0, 0x1b, 2);
    chip.Write(0, 0x19, 0x40);
    chip.Write(0, 0x19, 0x80 | 0x20);
    // Each of the 8 voices gets its own registers at 0x20+voice through 0x38+voice, and its 4
    // slots are loaded before it is keyed.
    for (int voice = 0; voice < 8; ++voice) {
        chip.Write(0, 0x20 + voice, 0xc0 | (6 << 3) | (voice % 8));
        // The value differs per voice, 0x3a for voice 0 up to 0x41 for voice 7, so no two voices
        // share it.
        chip.Write(0, 0x28 + voice, 0x3a + voice);
        chip.Write(0, 0x30 + voice, voice * 20);
        chip.Write(0, 0x38 + voice, 0x31);
        for (int slot = 0; slot < 4; ++slot) {
            // Slot registers are interleaved by voice: slot 2 of voice 5 sits at base + 21.
            const int offset = slot * 8 + voice;
            chip.Write(0, 0x40 + offset, 0x10 | (slot + 1));
            // The fourth slot gets a value unlike the other three.
            chip.Write(0, 0x60 + offset, slot == 3 ? 8 : 30);
            chip.Write(0, 0x80 + offset, 0x1f);
            chip.Write(0, 0xa0 + offset, 0x80 | 4);
            chip.Write(0, 0xc0 + offset, 2);
            chip.Write(0, 0xe0 + offset, 0x2f);
        }
        // The voice number goes in the low three bits under the same upper bits for every voice,
        // keying each voice once its registers are set.
        chip.Write(0, 0x08, 0x78 | voice);
    }
}

void LoadBusyOpn(SoundChip& chip, int voices) {
    chip.Write(0, 0x22, 0x08 | 3);
    for (int channel = 0; channel < voices; ++channel) {
        // Three channels per port: channel 4 is port 1, slot 1, so 6 voices fill both ports.
        const int port = channel / 3;
        const int slot = channel % 3;
        chip.Write(port, 0xb0 + slot, (6 << 3) | (channel % 8));
        chip.Write(port, 0xb4 + slot, 0xc0 | 0x13);
        chip.Write(port, 0xa4 + slot, (4 << 3) | 4);
        // Steps of 16 per channel keep every value under 256: channel 5 writes 0x39 + 80 = 0x89.
        chip.Write(port, 0xa0 + slot, 0x39 + channel * 16);
        for (int op = 0; op < 4; ++op) {
            // Operator registers step by 4 per operator and by 1 per slot: operator 2 of slot 1
            // sits at base + 9.
            const int offset = op * 4 + slot;
            chip.Write(port, 0x30 + offset, 0x10 | (op + 1));
            chip.Write(port, 0x40 + offset, op == 3 ? 8 : 30);
            chip.Write(port, 0x50 + offset, 0x1f);
            chip.Write(port, 0x60 + offset, 0x80 | 4);
            chip.Write(port, 0x70 + offset, 2);
            chip.Write(port, 0x80 + offset, 0x2f);
        }
        // Always written on port 0; the channel field skips 3, so channels 0-2 write 0-2 and
        // channels 3-5 write 4-6, with 0xf0 in the high bits.
        chip.Write(0, 0x28, 0xf0 | (channel < 3 ? channel : channel + 1));
    }
}

void RenderOneSecondPerIteration(benchmark::State& state, SoundChip& chip) {
    std::vector<StereoSample> block(kBlockFrames);
    const auto frames_per_second = static_cast<size_t>(chip.SampleRate());
    int64_t frames = 0;
    for (auto _ : state) {
        // Rounds a second up to whole blocks: at 44,100 Hz that is 87 blocks, 44,544 frames.
        for (size_t done = 0; done < frames_per_second; done += kBlockFrames) {
            chip.Render(block.data(), kBlockFrames);
            benchmark::DoNotOptimize(block.data());
            frames += kBlockFrames;
        }
    }
    // Built from the frames actually rendered, so the rounding does not skew it; kIsRate divides
    // these seconds of audio by elapsed time, giving the multiple of real time.
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(frames) / chip.SampleRate(), benchmark::Counter::kIsRate);
}

void BM_Ym2151(benchmark::State& state) {
    // Loaded once before timing; each iteration renders on from where the previous one stopped.
    Ym2151 chip(3579545);
    LoadBusyYm2151(chip);
    RenderOneSecondPerIteration(state, chip);
}
BENCHMARK(BM_Ym2151)->Unit(benchmark::kMillisecond);

void BM_Ym2612(benchmark::State& state) {
    Ym2612 chip(7670453);
    LoadBusyOpn(chip, 6);
    RenderOneSecondPerIteration(state, chip);
}
BENCHMARK(BM_Ym2612)->Unit(benchmark::kMillisecond);

// The FM part of a YM2610 (4 voices at 8 MHz).
void BM_OpnFmYm2610(benchmark::State& state) {
    // Built from OpnFm's YM2610 configuration and loaded with six channels like the YM2612.
    OpnFm chip(OpnFm::Ym2610(8000000));
    LoadBusyOpn(chip, 6);
    RenderOneSecondPerIteration(state, chip);
}
BENCHMARK(BM_OpnFmYm2610)->Unit(benchmark::kMillisecond);

}  // namespace
