// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes small VGM 1.71 logs for the tests: a header with chosen clocks, a
// few chip writes and waits, an optional loop point and GD3 tag.
class VgmBuilder {
public:
    static constexpr uint32_t kSn76489Hz = 3579545;
    static constexpr uint32_t kYm2612Hz = 7670453;

    // `raw_clock` as the header stores it (bit 30 dual, bit 31 variant).
    VgmBuilder& Clock(uint32_t header_offset, uint32_t raw_clock);
    VgmBuilder& Sn76489(uint8_t value);
    VgmBuilder& Ym2612(int port, uint8_t reg, uint8_t value);
    // A square tone on SN76489 channel 0..2 at `volume` 0 (loud) .. 15 (off).
    VgmBuilder& SnTone(int channel, double frequency_hz, int volume);
    VgmBuilder& Wait(uint32_t samples);
    // Command bytes as they are.
    VgmBuilder& Raw(std::vector<uint8_t> bytes);
    // The commands after this point repeat.
    VgmBuilder& LoopHere();
    // The eleven GD3 fields, UTF-8 (turned into UTF-16LE).
    VgmBuilder& Gd3(std::vector<std::string> fields);
    // Where the commands start (0x40 keeps the header short, hiding the fields after it).
    VgmBuilder& DataOffset(uint32_t absolute_offset);

    std::vector<uint8_t> Build() const;

private:
    std::vector<std::pair<uint32_t, uint32_t>> clocks_;
    std::vector<uint8_t> commands_;
    uint32_t total_samples_ = 0;
    int64_t loop_command_ = -1;
    uint32_t loop_start_samples_ = 0;
    std::vector<std::string> gd3_;
    uint32_t data_offset_ = 0x100;
};

// A VGM with an SN76489 and a YM2612 playing a few notes, English and
// Japanese tags; `loops` adds a loop point half way.
std::vector<uint8_t> SampleMegaDriveVgm(bool loops, double tone_hz = 440.0,
                                        uint32_t seconds_x10 = 20);

// Eight YM2151 voices, every operator sounding (algorithm 7), a chord held
// for 10 s and looped; `idle_okim6295` declares an OKIM6295 beside it that
// only idles.
std::vector<uint8_t> BusyYm2151Vgm(bool idle_okim6295);

std::vector<uint8_t> GzipBytes(const std::vector<uint8_t>& data);

// A small NSF of `track_count` (at most 3) tracks; track n (0-based) plays a
// 2A03 pulse tone of timer period 253 - 32n forever: 440.4, 503.9, 588.7 Hz.
std::vector<uint8_t> ToneNsf(int track_count);

// A ZX Spectrum AY file of two songs, "Lode" and "Runner", of 10 s each.
std::vector<uint8_t> TwoSongAy();
