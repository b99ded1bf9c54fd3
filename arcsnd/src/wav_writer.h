// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Writes 16-bit stereo PCM to a RIFF WAVE file. The header's sizes are brought
// up to date after every append, so the file is a complete WAV file whenever
// anyone reads it, also if the process ends without closing it.
namespace arcsnd {

class WavWriter {
public:
    // Creates (or replaces) the file; nullptr when it cannot be created.
    static std::unique_ptr<WavWriter> Create(const std::string& path, int32_t sample_rate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends interleaved frames. False once the file cannot take more (disk
    // full, 4 GiB reached); the file then keeps what it had.
    bool Append(const int16_t* frames, int32_t count);

    static constexpr uint32_t kHeaderBytes = 44;

private:
    explicit WavWriter(int fd) : fd_(fd) {}
    bool UpdateSizes();

    int fd_ = -1;
    uint32_t data_bytes_ = 0;
    bool failed_ = false;
};

}  // namespace arcsnd
