// SPDX-License-Identifier: GPL-3.0-or-later
// The VGM player's speed as a multiple of real time (counter "x_realtime",
// one core, 44.1 kHz output): a busy YM2151 + OKIM6295 song through fake
// chips that cost nothing (the player's own overhead: command parsing,
// resampling, mixing) and through ArcSnd's own cores, and a busy YM2610 song.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "vgm/vgm_player.h"
#include "vgm_test_support.h"

namespace {

using arcsnd::vgm::ChipKind;
using arcsnd::vgm::testing::FakeChipLog;
using arcsnd::vgm::testing::FakeChips;
using arcsnd::vgm::testing::VgmBuilder;

constexpr int32_t kRate = 44100;
constexpr int32_t kBlock = 512;
// Ten seconds in 512-frame blocks: 441,000 / 512 is 861.3, so 862 blocks, or 441,344 frames, are
// rendered and all are counted.
constexpr int kSeconds = 10;

// Eight OPM voices with one patch (both outputs, algorithm 4, moderate
// envelopes), then sixty ticks a second: a new key code and level on every
// voice with key off and on, and a new ADPCM phrase every tick.
std::shared_ptr<const arcsnd::vgm::VgmFile> BusySong() {
    VgmBuilder song;
    song.Clock(ChipKind::kYm2151, 3579545).Clock(ChipKind::kOkim6295, 0x80000000 | 1056000);
    // Sample ROM: phrase 1 from 0x400 to 0x3FFF, filled with varied nibbles.
    std::vector<uint8_t> rom_block = {0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::vector<uint8_t> rom(0x4000, 0);
    rom[8] = 0x00, rom[9] = 0x04, rom[10] = 0x00, rom[11] = 0x00, rom[12] = 0x3F, rom[13] = 0xFF;
    for (size_t i = 0x400; i < rom.size(); ++i) rom[i] = static_cast<uint8_t>(i * 37 + (i >> 5));
    rom_block.insert(rom_block.end(), rom.begin(), rom.end());
    // rom_block carries the ROM's total size, 0x40000, as four little-endian bytes, then the load
    // offset 0, then the 0x4000 ROM bytes.
    song.DataBlock(0x8B, rom_block);
    // 0x54 is a YM2151 register write. Operator op of channel ch is slot ch + 8 * op, and each
    // slot gets six registers, with odd operators given 0x08 at 0x60 and even ones 0x20.
    for (int ch = 0; ch < 8; ++ch) {
        song.Commands({0x54, static_cast<uint8_t>(0x20 + ch), 0xC4});
        for (int op = 0; op < 4; ++op) {
            const auto slot = static_cast<uint8_t>(ch + 8 * op);
            song.Commands(
                {0x54, static_cast<uint8_t>(0x40 + slot), 0x01, 0x54,
                 static_cast<uint8_t>(0x60 + slot), static_cast<uint8_t>(op % 2 ? 0x08 : 0x20),
                 0x54, static_cast<uint8_t>(0x80 + slot), 0x1F, 0x54,
                 static_cast<uint8_t>(0xA0 + slot), 0x08, 0x54, static_cast<uint8_t>(0xC0 + slot),
                 0x04, 0x54, static_cast<uint8_t>(0xE0 + slot), 0x37});
        }
    }
    // The loop point comes after the setup, so a loop replays only the ticks.
    song.LoopHere();
    for (int tick = 0; tick < 60 * 4; ++tick) {
        for (int ch = 0; ch < 8; ++ch) {
            // Key codes run from 0x20 to 0x6F: tick 0, channel 1 gives 0x25.
            const auto note = static_cast<uint8_t>(0x20 + ((tick * 3 + ch * 5) % 0x50));
            // Per voice: key off, the key code, a key fraction of tick << 2 cut to a byte, a level
            // of tick % 16 at 0x78 + ch, then key on with the four operator bits of 0x78 | ch.
            song.Commands({0x54, 0x08, static_cast<uint8_t>(ch), 0x54,
                           static_cast<uint8_t>(0x28 + ch), note, 0x54,
                           static_cast<uint8_t>(0x30 + ch), static_cast<uint8_t>(tick << 2), 0x54,
                           static_cast<uint8_t>(0x78 + ch), static_cast<uint8_t>(tick % 16), 0x54,
                           0x08, static_cast<uint8_t>(0x78 | ch)});
        }
        // 0xB8 writes the OKIM6295: 0x81 picks phrase 1, then the voice bit 0x10 << (tick % 4)
        // with volume nibble 0 starts it, so tick 2 sends 0x40.
        const auto voice = static_cast<uint8_t>(0x10 << (tick % 4));
        song.Commands({0xB8, 0x00, 0x81, 0xB8, 0x00, voice});
        // Each 0x7F waits 16 samples, so the four make 64, and with 671 more each tick lasts 735
        // samples, a 60th of a second at 44.1 kHz. The 240 ticks make four seconds.
        song.Commands({0x7F, 0x7F, 0x7F, 0x7F}).Wait(735 - 64);
    }
    return song.Parse();
}

// A Neo Geo song: the YM2610's four FM voices with a new note each tick,
// the three SSG tones, and an ADPCM-A voice started each tick from a 64 KiB
// sample ROM.
std::shared_ptr<const arcsnd::vgm::VgmFile> BusyYm2610Song() {
    VgmBuilder song;
    song.Clock(ChipKind::kYm2610, 8000000);
    // The header gives a 64 KiB total size, little-endian, and offset 0, followed by 0x10000 bytes
    // from a byte formula.
    std::vector<uint8_t> rom_block = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (size_t i = 0; i < 0x10000; ++i)
        rom_block.push_back(static_cast<uint8_t>(i * 53 + (i >> 7)));
    song.DataBlock(0x82, rom_block);
    // 0x58 writes port 0 and 0x59 port 1, and on each port channels 1 and 2 get a patch.
    for (const uint8_t port_command : {uint8_t{0x58}, uint8_t{0x59}}) {
        for (int ch = 1; ch < 3; ++ch) {
            song.Commands({port_command, static_cast<uint8_t>(0xB0 + ch), 0x04, port_command,
                           static_cast<uint8_t>(0xB4 + ch), 0xC0});
            for (int op = 0; op < 4; ++op) {
                const int slot = ch + 4 * op;
                for (const auto& [reg, value] : {std::pair{0x30, 0x01},
                                                 {0x40, op % 2 ? 0x00 : 0x20},
                                                 {0x50, 0x1F},
                                                 {0x60, 0x08},
                                                 {0x70, 0x04},
                                                 {0x80, 0x37}}) {
                    song.Commands({port_command, static_cast<uint8_t>(reg + slot),
                                   static_cast<uint8_t>(value)});
                }
            }
        }
    }
    // SSG on port 0: mixer 0x38 and volume 0x0C on all three tones.
    song.Commands({0x58, 0x07, 0x38, 0x58, 0x08, 0x0C, 0x58, 0x09, 0x0C, 0x58, 0x0A, 0x0C});
    song.Commands({0x59, 0x01, 0x3F});
    for (int ch = 0; ch < 6; ++ch) {
        const auto c = static_cast<uint8_t>(ch);
        // All six ADPCM-A voices share one range, with start 0 and end low byte 0xFF.
        song.Commands({0x59, static_cast<uint8_t>(0x08 + c), 0xDF, 0x59,
                       static_cast<uint8_t>(0x10 + c), 0x00, 0x59, static_cast<uint8_t>(0x18 + c),
                       0x00, 0x59, static_cast<uint8_t>(0x20 + c), 0xFF, 0x59,
                       static_cast<uint8_t>(0x28 + c), 0x00});
    }
    song.LoopHere();
    // Key-on channel selects for the four voices: 1 and 2 on port 0, 5 and 6 on port 1.
    constexpr uint8_t kKeySelect[4] = {0x01, 0x02, 0x05, 0x06};
    for (int tick = 0; tick < 60 * 4; ++tick) {
        for (int voice = 0; voice < 4; ++voice) {
            const uint8_t port_command = voice < 2 ? 0x58 : 0x59;
            const auto ch = static_cast<uint8_t>(1 + voice % 2);
            // Notes run from 0 to 47 over four blocks: tick 1, voice 3 gives note 26, block 4 and
            // frequency number 721, written as 0x22 and 0xD1. Each voice is keyed off, retuned and
            // keyed on.
            const int note = (tick * 5 + voice * 7) % 48;
            const auto block = static_cast<uint8_t>(2 + note / 12);
            const auto fnum = static_cast<uint16_t>(617 + note % 12 * 52);
            song.Commands({0x58, 0x28, kKeySelect[voice], port_command,
                           static_cast<uint8_t>(0xA4 + ch),
                           static_cast<uint8_t>(block << 3 | fnum >> 8), port_command,
                           static_cast<uint8_t>(0xA0 + ch), static_cast<uint8_t>(fnum), 0x58, 0x28,
                           static_cast<uint8_t>(0xF0 | kKeySelect[voice])});
        }
        for (int tone = 0; tone < 3; ++tone) {
            // Only the low period bytes change, from 100 to 249.
            song.Commands({0x58, static_cast<uint8_t>(2 * tone),
                           static_cast<uint8_t>(100 + (tick * 13 + tone * 40) % 150)});
        }
        song.Commands({0x59, 0x00, static_cast<uint8_t>(1 << (tick % 6))});
        song.Commands({0x7F, 0x7F, 0x7F, 0x7F}).Wait(735 - 64);
    }
    return song.Parse();
}

void RenderSeconds(benchmark::State& state, arcsnd::vgm::VgmPlayer& player) {
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    int64_t frames = 0;
    float peak = 0.0f;
    for (auto _ : state) {
        // Restart makes every iteration play the same first ten seconds, setup included, so
        // iterations cost the same.
        player.Restart();
        for (int32_t done = 0; done < kSeconds * kRate; done += kBlock) {
            std::fill(left.begin(), left.end(), 0.0f);
            std::fill(right.begin(), right.end(), 0.0f);
            player.Render(left.data(), right.data(), kBlock);
            // The peak is taken from the left channel only.
            for (int32_t i = 0; i < kBlock; ++i) peak = std::max(peak, std::fabs(left[i]));
            frames += kBlock;
        }
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / kRate, benchmark::Counter::kIsRate);
    // Full scale is 1; a song that measures 0 plays nothing.
    state.counters["peak"] = peak;
}

// Fakes at the real chips' rates: 55.9 kHz for the OPM, 8 kHz for the ADPCM.
void BM_PlayerOverhead(benchmark::State& state) {
    FakeChipLog log;
    // The fakes record every register write in log. log is declared first so it outlives the
    // player, and after the run it is emptied and its memory released.
    const arcsnd::vgm::ChipMaker fakes = [&log](ChipKind kind, uint32_t clock,
                                                const arcsnd::vgm::ChipFlags& flags) {
        const double rate = kind == ChipKind::kYm2151 ? clock / 64.0 : clock / 132.0;
        return FakeChips(log, rate)(kind, clock, flags);
    };
    arcsnd::vgm::VgmPlayer player(BusySong(), kRate, fakes);
    RenderSeconds(state, player);
    log.writes.clear();
    log.writes.shrink_to_fit();
}
BENCHMARK(BM_PlayerOverhead)->Unit(benchmark::kMillisecond);

void BM_OwnCores(benchmark::State& state) {
    arcsnd::vgm::VgmPlayer player(BusySong(), kRate);
    // A player with no voices has no core for the song's chips, and the benchmark is skipped.
    if (player.VoiceCount() == 0) {
        state.SkipWithError("no core for the YM2151 or the OKIM6295 yet");
        return;
    }
    RenderSeconds(state, player);
}
BENCHMARK(BM_OwnCores)->Unit(benchmark::kMillisecond);

void BM_OwnCoresYm2610(benchmark::State& state) {
    arcsnd::vgm::VgmPlayer player(BusyYm2610Song(), kRate);
    if (player.VoiceCount() == 0) {
        state.SkipWithError("no core for the YM2610 yet");
        return;
    }
    RenderSeconds(state, player);
}
BENCHMARK(BM_OwnCoresYm2610)->Unit(benchmark::kMillisecond);

}  // namespace
