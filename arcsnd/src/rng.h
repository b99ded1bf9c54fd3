// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// Integer-only helpers for everything that ends up in a ROM image: the same
// input must give the same bytes on every build, so no floating point here.
namespace arcsnd {

// splitmix64: small, fast and good enough for composing music.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n); n > 0.
    int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint64_t>(n)); }
    // Uniform in [lo, hi].
    int32_t Between(int32_t lo, int32_t hi) { return lo + Below(hi - lo + 1); }
    bool Chance(int32_t percent) { return Below(100) < percent; }

private:
    uint64_t state_;
};

// FNV-1a of a text, used to seed per game and per song.
inline uint64_t HashText(std::string_view text, uint64_t seed = 0xCBF29CE484222325ull) {
    uint64_t h = seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

inline uint64_t MixHash(uint64_t a, uint64_t b) {
    Rng rng(a ^ (b * 0xD6E8FEB86659FD93ull));
    return rng.Next();
}

// Sine of a 16-bit phase (65536 = one turn) as -32767..32767, by Bhaskara's
// rational approximation: integer arithmetic only.
inline int32_t IntSine(uint32_t phase) {
    const int64_t x = phase & 0x7FFF;  // position within the half turn
    const int64_t half = 0x8000;
    const int64_t q = x * (half - x);
    const int64_t value = (32767 * 16 * q) / (5 * half * half - 4 * q);
    return (phase & 0x8000) ? static_cast<int32_t>(-value) : static_cast<int32_t>(value);
}

}  // namespace arcsnd
