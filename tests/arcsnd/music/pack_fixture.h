// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Music packs written by the tests: zips of music files and the DATs that
// list them, in the app folder of the engine copy these tests load.
using Bytes = std::vector<uint8_t>;
using PackFiles = std::vector<std::pair<std::string, Bytes>>;

uint32_t Crc32(const Bytes& bytes);
Bytes BytesOf(const std::string& text);

// Writes a zip holding `files` (created whole, replaced if there).
void WriteZip(const std::string& path, const PackFiles& files);

// One <game> of a DAT listing `files` with their sizes and CRCs.
struct DatEntry {
    std::string name;
    std::string description;
    std::string cloneof;
    PackFiles files;
    std::string extra;  // more XML inside <game>: <system>, <hardware> ...
};
std::string DatText(const std::vector<DatEntry>& games);

// "dats" beside the engine library these tests load; emptied by ClearDats.
std::string DatFolder();
void ClearDats();
void WriteDat(const std::string& file_name, const std::string& text);

// A one-chip SN76489 log: a square tone of `frequency_hz` for `seconds_x10`
// tenths of a second; `loops` puts a loop point after the first tenth.
Bytes ToneVgm(double frequency_hz, int seconds_x10, bool loops);

// Positive-going zero crossings per second of the left channel over
// interleaved frames [first, last).
double CrossingsPerSecond(const std::vector<int16_t>& frames, size_t first, size_t last,
                          int32_t sample_rate);
