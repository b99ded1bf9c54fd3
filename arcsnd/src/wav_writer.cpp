// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace arcsnd {

namespace {

// The RIFF and data size fields are 32-bit, so the data may only grow until the whole file, header
// included, reaches 0xFFFFFFFF bytes.
constexpr uint32_t kMaxDataBytes = 0xFFFFFFFFu - WavWriter::kHeaderBytes;

// Stores the low 16 bits little-endian, as RIFF requires: 0x1234 becomes 34 12, and any higher
// bits are dropped.
void Put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}
// Little-endian 32 bits built from two halves: 0x12345678 becomes 78 56 34 12.
void Put32(uint8_t* at, uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

// Loops because write may take only part of the buffer; an interrupted call is retried, and an
// error or a write of zero bytes fails.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Same loop at an explicit offset; pwrite leaves the file position at the end, where Append goes
// on writing.
bool PwriteAll(int fd, const uint8_t* data, size_t size, off_t offset) {
    while (size > 0) {
        ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return true;
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Create(const std::string& path, int32_t sample_rate) {
    if (path.empty()) return nullptr;
    // Mode 0644 applies only when the file is new; O_TRUNC empties an existing one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    constexpr uint32_t kChannels = 2;
    constexpr uint32_t kBits = 16;
    const uint32_t rate = static_cast<uint32_t>(sample_rate);
    uint8_t header[kHeaderBytes];
    std::memcpy(header, "RIFF", 4);
    // 36 is the header after the first eight bytes with no data yet; UpdateSizes raises both size
    // fields later.
    Put32(header + 4, 36);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    Put32(header + 16, 16);
    Put16(header + 20, 1);  // PCM
    Put16(header + 22, kChannels);
    Put32(header + 24, rate);
    // Bytes per second, e.g. 44,100 Hz × 2 channels × 2 bytes = 176,400; the next field is the 4
    // bytes of one frame.
    Put32(header + 28, rate * kChannels * kBits / 8);
    Put16(header + 32, kChannels * kBits / 8);
    Put16(header + 34, kBits);
    std::memcpy(header + 36, "data", 4);
    Put32(header + 40, 0);
    // On a failed header write the file is closed and removed, so no headerless file is left
    // behind.
    if (!WriteAll(fd, header, sizeof header)) {
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    return std::unique_ptr<WavWriter>(new WavWriter(fd));
}

WavWriter::~WavWriter() {
    if (fd_ >= 0) ::close(fd_);
}

bool WavWriter::Append(const int16_t* frames, int32_t count) {
    // After a failure every call returns false; an empty or negative count writes nothing and
    // reports the current state.
    if (failed_ || count <= 0) return !failed_;
    const uint32_t bytes = static_cast<uint32_t>(count) * 4;
    // Written as a subtraction so the check cannot wrap; data_bytes_ thus never exceeds
    // kMaxDataBytes.
    if (bytes > kMaxDataBytes - data_bytes_) {
        failed_ = true;
        return false;
    }
    std::vector<uint8_t> data(bytes);
    // count frames hold count*2 interleaved samples; each int16 keeps its two's-complement bits
    // through the uint16 cast.
    for (int32_t i = 0; i < count * 2; ++i) Put16(&data[2 * i], static_cast<uint16_t>(frames[i]));
    if (!WriteAll(fd_, data.data(), data.size())) {
        // Keep the file whole: cut a partial write back to the last full block.
        failed_ = true;
        // Both outcomes return false; the truncation only trims the file back to the header plus
        // the data counted so far.
        if (::ftruncate(fd_, kHeaderBytes + data_bytes_) != 0) return false;
        return false;
    }
    data_bytes_ += bytes;
    // data_bytes_ is raised before the patch, so it matches the bytes on disk even when the patch
    // fails.
    if (!UpdateSizes()) failed_ = true;
    return !failed_;
}

bool WavWriter::UpdateSizes() {
    uint8_t riff[4];
    uint8_t data[4];
    // The RIFF size at offset 4 counts everything after its own field, 36 header bytes plus the
    // data; the data size sits at offset 40.
    Put32(riff, 36 + data_bytes_);
    Put32(data, data_bytes_);
    return PwriteAll(fd_, riff, 4, 4) && PwriteAll(fd_, data, 4, 40);
}

}  // namespace arcsnd
