// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The sample ROM of the PCM board: a directory of 8-bit signed samples.
namespace arcsnd {

struct SampleInfo {
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t loop_start = kNoLoop;  // kNoLoop: plays once
    uint32_t rate_hz = 16000;       // at the root note
    int32_t root = 60;

    static constexpr uint32_t kNoLoop = 0xFFFFFFFF;
};

struct SampleBank {
    std::vector<SampleInfo> samples;
    std::vector<int8_t> data;  // the whole ROM
};

// Sample numbers of the generated bank.
enum GeneratedSample : int32_t {
    kKickSample = 0,
    kSnareSample = 1,
    kClosedHatSample = 2,
    kOpenHatSample = 3,
    kCrashSample = 4,
    kLeadSample = 5,
    kPadSample = 6,
    kBassSample = 7,
    kBellSample = 8,
    kGeneratedSampleCount = 9,
};

std::vector<uint8_t> BuildSampleRom(uint64_t game_seed, uint32_t size);

std::optional<SampleBank> ParseSampleRom(const std::vector<uint8_t>& bytes, std::string& error);

// The small table of a board's PROM: 256 bytes.
std::vector<uint8_t> BuildProm(uint64_t game_seed);

}  // namespace arcsnd
