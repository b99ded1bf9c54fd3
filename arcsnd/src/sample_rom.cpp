// SPDX-License-Identifier: GPL-3.0-or-later
#include "sample_rom.h"

#include <algorithm>
#include <cstring>

#include "rng.h"

namespace arcsnd {

namespace {

constexpr char kMagic[4] = {'A', 'S', 'P', 'C'};
constexpr uint32_t kHeaderBytes = 8;
constexpr uint32_t kEntryBytes = 20;

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    return value;
}

int8_t ToSample(int64_t value) {
    return static_cast<int8_t>(std::clamp<int64_t>(value >> 8, -127, 127));
}

// Exponential decay in 16.16 fixed point: each call multiplies by 1 - 2^-shift.
class Decay {
public:
    explicit Decay(int32_t shift) : shift_(shift) {}
    int64_t Next() {
        int64_t now = level_;
        level_ -= level_ >> shift_;
        return now;
    }

private:
    int32_t shift_;
    int64_t level_ = int64_t{1} << 16;
};

class Noise {
public:
    explicit Noise(uint64_t seed) : state_(static_cast<uint32_t>(seed) | 1) {}
    int32_t Next() {  // -32768..32767
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<int32_t>(state_ & 0xFFFF) - 32768;
    }

private:
    uint32_t state_;
};

struct Built {
    std::vector<int8_t> pcm;
    uint32_t loop_start = SampleInfo::kNoLoop;
    uint32_t rate_hz = 16000;
    int32_t root = 60;
};

Built Kick(Rng& rng) {
    Built s;
    const int32_t length = 4000;
    Decay amp(10 + rng.Below(2));
    uint32_t phase = 0;
    for (int32_t i = 0; i < length; ++i) {
        // Pitch falls from about 160 Hz to 50 Hz.
        uint32_t step = 210 + (450 * (length - i)) / length;
        phase += step;
        s.pcm.push_back(ToSample(IntSine(phase) * amp.Next() >> 16));
    }
    return s;
}

Built NoiseHit(Rng& rng, int32_t length, int32_t shift, int32_t tone_step, bool bright) {
    Built s;
    Noise noise(rng.Next());
    Decay amp(shift);
    uint32_t phase = 0;
    int32_t previous = 0;
    for (int32_t i = 0; i < length; ++i) {
        int32_t n = noise.Next();
        int32_t value = bright ? (n - previous) / 2 : n;
        previous = n;
        if (tone_step) {
            phase += static_cast<uint32_t>(tone_step);
            value = (value + IntSine(phase)) / 2;
        }
        s.pcm.push_back(ToSample(int64_t{value} * amp.Next() >> 16));
    }
    return s;
}

// `cycles` periods of 64 samples of a waveform from `harmonics` (amplitudes of
// partials 1..n, out of 256); loops over its last `loop_cycles` periods.
Built Tonal(const std::vector<int32_t>& harmonics, int32_t cycles, int32_t loop_cycles,
            int32_t root, uint32_t rate_hz, int32_t decay_shift) {
    Built s;
    s.root = root;
    s.rate_hz = rate_hz;
    const int32_t period = 64;
    Decay amp(decay_shift);
    for (int32_t i = 0; i < cycles * period; ++i) {
        int64_t value = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            uint32_t phase = static_cast<uint32_t>(i) * 1024u * static_cast<uint32_t>(h + 1);
            value += int64_t{IntSine(phase)} * harmonics[h] / 256;
        }
        if (decay_shift > 0) value = value * amp.Next() >> 16;
        s.pcm.push_back(ToSample(value * 3 / 4));
    }
    if (loop_cycles > 0) s.loop_start = static_cast<uint32_t>((cycles - loop_cycles) * period);
    return s;
}

Built Bell(Rng& rng) {
    Built s;
    s.root = 72;
    s.rate_hz = 33488;  // 64 samples per period of C5
    const int32_t length = 14000;
    Decay amp(12);
    const uint32_t ratio = static_cast<uint32_t>(rng.Between(260, 290));  // second partial, /100
    for (int32_t i = 0; i < length; ++i) {
        uint32_t base = static_cast<uint32_t>(i) * 1024u;
        int64_t value = IntSine(base) + IntSine(base * ratio / 100) / 2;
        s.pcm.push_back(ToSample(value * 2 / 3 * amp.Next() >> 16));
    }
    return s;
}

}  // namespace

std::vector<uint8_t> BuildSampleRom(uint64_t game_seed, uint32_t size) {
    Rng rng(MixHash(game_seed, 0x5A3B));
    std::vector<Built> samples(kGeneratedSampleCount);
    samples[kKickSample] = Kick(rng);
    samples[kSnareSample] = NoiseHit(rng, 3200, 9, 760, false);
    samples[kClosedHatSample] = NoiseHit(rng, 960, 7, 0, true);
    samples[kOpenHatSample] = NoiseHit(rng, 4800, 10, 0, true);
    samples[kCrashSample] = NoiseHit(rng, 12800, 12, 0, true);
    std::vector<int32_t> lead;
    for (int32_t h = 1; h <= 8; ++h) lead.push_back(rng.Between(100, 256) / h);
    samples[kLeadSample] = Tonal(lead, 8, 4, 60, 16744, 0);
    samples[kPadSample] = Tonal({200, 60, 90, 20, 40, 10}, 32, 32, 60, 16744, 0);
    samples[kBassSample] = Tonal({256, 120, 60, 30}, 8, 8, 36, 4186, 0);
    samples[kBellSample] = Bell(rng);

    std::vector<uint8_t> rom(size, 0);
    std::memcpy(rom.data(), kMagic, 4);
    rom[4] = static_cast<uint8_t>(samples.size());
    uint32_t at = kHeaderBytes + kEntryBytes * static_cast<uint32_t>(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const Built& s = samples[i];
        const uint32_t length =
            std::min<uint32_t>(static_cast<uint32_t>(s.pcm.size()), at < size ? size - at : 0);
        const size_t entry = kHeaderBytes + i * kEntryBytes;
        Put32(rom, entry, at);
        Put32(rom, entry + 4, length);
        Put32(rom, entry + 8, s.loop_start < length ? s.loop_start : SampleInfo::kNoLoop);
        Put32(rom, entry + 12, s.rate_hz);
        rom[entry + 16] = static_cast<uint8_t>(s.root);
        std::memcpy(&rom[at], s.pcm.data(), length);
        at += length;
    }
    return rom;
}

std::optional<SampleBank> ParseSampleRom(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a sample ROM";
        return std::nullopt;
    }
    SampleBank bank;
    const uint32_t count = bytes[4];
    if (kHeaderBytes + uint64_t{count} * kEntryBytes > bytes.size()) {
        error = "sample directory out of range";
        return std::nullopt;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = kHeaderBytes + i * kEntryBytes;
        SampleInfo info;
        info.offset = Get32(bytes, entry);
        info.length = Get32(bytes, entry + 4);
        info.loop_start = Get32(bytes, entry + 8);
        info.rate_hz = Get32(bytes, entry + 12);
        info.root = bytes[entry + 16];
        if (uint64_t{info.offset} + info.length > bytes.size() || info.rate_hz == 0 ||
            info.rate_hz > 192000) {
            error = "sample out of range";
            return std::nullopt;
        }
        if (info.loop_start != SampleInfo::kNoLoop && info.loop_start >= info.length) {
            info.loop_start = SampleInfo::kNoLoop;
        }
        bank.samples.push_back(info);
    }
    bank.data.resize(bytes.size());
    std::memcpy(bank.data.data(), bytes.data(), bytes.size());
    return bank;
}

std::vector<uint8_t> BuildProm(uint64_t game_seed) {
    Rng rng(MixHash(game_seed, 0x9B0B));
    std::vector<uint8_t> prom(256);
    const int32_t bias = rng.Below(16);
    for (int32_t i = 0; i < 256; ++i) prom[i] = static_cast<uint8_t>((i * i) / 256 + bias) & 0xFF;
    return prom;
}

}  // namespace arcsnd
