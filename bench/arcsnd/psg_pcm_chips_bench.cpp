// SPDX-License-Identifier: GPL-3.0-or-later
// Render speed of the PSG and PCM chip cores and the OPN composites, each
// playing a busy patch at its own rate, as a multiple of real time (counter
// "x_realtime"). Register writes land between blocks, as a VGM player's do.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "chips/ay8910.h"
#include "chips/okim6295.h"
#include "chips/segapcm.h"
#include "chips/sn76489.h"
#include "chips/ym2203.h"
#include "chips/ym2610.h"

namespace {

using arcsnd::chips::SoundChip;
using arcsnd::chips::StereoSample;

// About one VGM frame (1/60 s) at 44.1 kHz.
constexpr size_t kBlockFrames = 735;

// Fills the buffer from a 32-bit linear congruential generator with a fixed seed, so every run and
// every benchmark gets the same bytes. The unsigned multiply and add wrap modulo 2^32, and each
// byte is the top eight bits of the new state.
std::vector<uint8_t> NoiseBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    uint32_t seed = 12345;
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

// Sets all four operator slots of one channel, at register offset 4 * slot + channel, then the
// channel's own registers. The frequency's high register is written before the low one, and the
// key-on comes last, once the patch is in place.
void KeyOnFmTone(SoundChip& chip, int port, int channel, int frequency_number) {
    for (int slot = 0; slot < 4; ++slot) {
        const int offset = 4 * slot + channel;
        chip.Write(port, 0x30 + offset, 0x01 + slot);
        chip.Write(port, 0x40 + offset, slot == 3 ? 0x00 : 0x20);
        chip.Write(port, 0x50 + offset, 0x1F);
        chip.Write(port, 0x60 + offset, 0x05);
        chip.Write(port, 0x70 + offset, 0x02);
        chip.Write(port, 0x80 + offset, 0x27);
    }
    chip.Write(port, 0xB0 + channel, 0x3C);
    chip.Write(port, 0xB4 + channel, 0xC0);
    chip.Write(port, 0xA4 + channel, (4 << 3) | (frequency_number >> 8));
    chip.Write(port, 0xA0 + channel, frequency_number & 0xFF);
    // The key-on register is always written on port 0, and the channel's port rides in the value
    // as 4 * port: port 1, channel 2 sends 0xF6.
    chip.Write(0, 0x28, 0xF0 | (4 * port + channel));
}

// Rewritten on every block, as a player would. Each period's low byte moves with the block and its
// high byte is 1, so periods stay between 256 and 511: block 3, voice 1 gives (21 + 50) & 0xFF =
// 71, period 0x147. The envelope registers are rewritten only on blocks 0, 8, 16 and so on.
void BusySsg(SoundChip& chip, int port, int block) {
    chip.Write(port, 0x07, 0x30);  // three tones, noise on A
    for (int voice = 0; voice < 3; ++voice) {
        chip.Write(port, 2 * voice, (block * 7 + voice * 50) & 0xFF);
        chip.Write(port, 2 * voice + 1, 1);
        chip.Write(port, 8 + voice, voice == 2 ? 0x10 : 15);
    }
    chip.Write(port, 0x06, 5);
    if (block % 8 == 0) {
        chip.Write(port, 0x0B, 0x40);
        chip.Write(port, 0x0D, 0x0E);
    }
}

// Renders one second of chip time per iteration; `per_block` writes the
// registers of block `n` before it is rendered.
void RenderSecond(benchmark::State& state, SoundChip& chip,
                  const std::function<void(SoundChip&, int)>& per_block) {
    std::vector<StereoSample> out(kBlockFrames);
    const auto frames_per_second = static_cast<int64_t>(chip.SampleRate());
    int64_t frames = 0;
    for (auto _ : state) {
        int block = 0;
        // Blocks of 735 frames are rendered until at least one second at the chip's own rate is
        // done, so the last block can overshoot. At 44,100 Hz that is exactly 60 blocks; at 48,000
        // Hz it is 66 blocks, or 48,510 frames. `frames` counts what was actually rendered, and
        // block numbers restart at 0 each iteration.
        for (int64_t done = 0; done < frames_per_second; done += kBlockFrames, ++block) {
            per_block(chip, block);
            chip.Render(out.data(), kBlockFrames);
            benchmark::DoNotOptimize(out.data());
            frames += kBlockFrames;
        }
    }
    // Seconds of chip audio rendered, which kIsRate divides by wall time.
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(frames) / chip.SampleRate(), benchmark::Counter::kIsRate);
}

void BM_Sn76489(benchmark::State& state) {
    arcsnd::chips::Sn76489 chip({});
    // Each block sends, per voice, a latch byte with the period's low four bits, a data byte with
    // the rest and an attenuation byte: voice 1 on block 10 has period 147 and sends 0xA3, 0x09
    // and 0xB2. Noise control and noise attenuation follow.
    RenderSecond(state, chip, [](SoundChip& target, int block) {
        for (int voice = 0; voice < 3; ++voice) {
            const int period = 100 + 37 * voice + (block % 50);
            target.Write(0, 0, 0x80 | (voice << 5) | (period & 0x0F));
            target.Write(0, 0, period >> 4);
            target.Write(0, 0, 0x90 | (voice << 5) | (block % 4));
        }
        target.Write(0, 0, 0xE4 | (block & 3));
        target.Write(0, 0, 0xF2);
    });
}
BENCHMARK(BM_Sn76489)->Unit(benchmark::kMillisecond);

void BM_Ay8910(benchmark::State& state) {
    arcsnd::chips::Ay8910 chip({});
    RenderSecond(state, chip, [](SoundChip& target, int block) { BusySsg(target, 0, block); });
}
BENCHMARK(BM_Ay8910)->Unit(benchmark::kMillisecond);

void BM_Okim6295(benchmark::State& state) {
    arcsnd::chips::Okim6295 chip({});
    // A 256 KiB noise ROM with a phrase table written over it: entry n at byte 8 * n holds a
    // three-byte big-endian start and end. Phrase 1 runs from 0x8400 to 0x103FF and phrase 4 from
    // 0x20400 to 0x283FF, inside the ROM.
    auto rom = NoiseBytes(0x40000);
    for (int phrase = 1; phrase <= 4; ++phrase) {
        const uint32_t start = 0x400 + phrase * 0x8000;
        const uint32_t end = start + 0x7FFF;
        uint8_t* entry = &rom[phrase * 8];
        entry[0] = static_cast<uint8_t>(start >> 16);
        entry[1] = static_cast<uint8_t>(start >> 8);
        entry[2] = static_cast<uint8_t>(start);
        entry[3] = static_cast<uint8_t>(end >> 16);
        entry[4] = static_cast<uint8_t>(end >> 8);
        entry[5] = static_cast<uint8_t>(end);
    }
    // Memory type 0x8B is the one BusySong in the VGM player benchmark gives its OKIM6295 data
    // block, and the whole ROM goes in at offset 0.
    chip.WriteMemory(0x8B, static_cast<uint32_t>(rom.size()), 0, rom.data(), rom.size());
    // One voice per block in turn: a byte with the voice's bit from 0x08 to 0x40, a phrase byte
    // with bit 7 set, then the voice bit in the high nibble with 1 below it. Block 6 sends 0x20,
    // 0x83 and 0x41.
    RenderSecond(state, chip, [](SoundChip& target, int block) {
        const int voice = block % 4;
        target.Write(0, 0, 0x08 << voice);
        target.Write(0, 0, 0x80 | (voice + 1));
        target.Write(0, 0, (0x10 << voice) | 1);
    });
}
BENCHMARK(BM_Okim6295)->Unit(benchmark::kMillisecond);

void BM_SegaPcm(benchmark::State& state) {
    arcsnd::chips::SegaPcm chip({});
    const auto rom = NoiseBytes(0x80000);
    chip.WriteMemory(0x80, static_cast<uint32_t>(rom.size()), 0, rom.data(), rom.size());
    for (int channel = 0; channel < 16; ++channel) {
        const int low = 8 * channel;
        chip.Write(0, low + 2, 100);
        chip.Write(0, low + 3, 60);
        chip.Write(0, low + 5, 0x10 * (channel % 8));
        chip.Write(0, low + 6, 0x10 * (channel % 8) + 0x0F);
        chip.Write(0, low + 7, 0x40 + 8 * channel);
        chip.Write(0, 0x80 + low + 5, 0x10 * (channel % 8));
        chip.Write(0, 0x80 + low + 6, 0x10 * (channel % 4));
    }
    // There are no writes between blocks, so the sixteen channels set up above play on alone.
    RenderSecond(state, chip, [](SoundChip&, int) {});
}
BENCHMARK(BM_SegaPcm)->Unit(benchmark::kMillisecond);

void BM_Ym2203(benchmark::State& state) {
    // Three FM channels on port 0 take frequency numbers 0x269, 0x291 and 0x2B9 and hold them,
    // while the SSG part changes per block.
    arcsnd::chips::Ym2203 chip(3000000);
    for (int channel = 0; channel < 3; ++channel) {
        KeyOnFmTone(chip, 0, channel, 0x269 + 40 * channel);
    }
    RenderSecond(state, chip, [](SoundChip& target, int block) { BusySsg(target, 0, block); });
}
BENCHMARK(BM_Ym2203)->Unit(benchmark::kMillisecond);

// Every part of the YM2610 at once: four FM voices, three SSG voices, six
// ADPCM-A voices retriggered in turn and the ADPCM-B voice on repeat.
void BM_Ym2610(benchmark::State& state) {
    arcsnd::chips::Ym2610 chip({});
    const auto rom = NoiseBytes(0x100000);
    chip.WriteMemory(0x82, static_cast<uint32_t>(rom.size()), 0, rom.data(), rom.size());
    chip.WriteMemory(0x83, static_cast<uint32_t>(rom.size()), 0, rom.data(), rom.size());
    for (int port = 0; port < 2; ++port) {
        KeyOnFmTone(chip, port, 1, 0x269 + 100 * port);
        KeyOnFmTone(chip, port, 2, 0x300 + 100 * port);
    }
    chip.Write(1, 0x01, 0x3F);
    // Voice v gets start v * 0x10 and end v * 0x10 + 0x0F in the low address registers, with zero
    // high bytes, so the six ranges do not overlap.
    for (int voice = 0; voice < 6; ++voice) {
        chip.Write(1, 0x08 + voice, 0xDF);
        chip.Write(1, 0x10 + voice, voice * 0x10);
        chip.Write(1, 0x18 + voice, 0);
        chip.Write(1, 0x20 + voice, voice * 0x10 + 0x0F);
        chip.Write(1, 0x28 + voice, 0);
    }
    chip.Write(0, 0x11, 0xC0);
    chip.Write(0, 0x14, 0xFF);
    chip.Write(0, 0x15, 0x0F);
    chip.Write(0, 0x1A, 0x80);
    chip.Write(0, 0x1B, 0xC0);
    chip.Write(0, 0x10, 0x90);
    RenderSecond(state, chip, [](SoundChip& target, int block) {
        BusySsg(target, 0, block);
        // Keys one ADPCM-A voice per block, going through all six every six blocks.
        target.Write(1, 0x00, 1 << (block % 6));
    });
}
BENCHMARK(BM_Ym2610)->Unit(benchmark::kMillisecond);

}  // namespace
