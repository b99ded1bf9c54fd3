// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A sound chip core: register writes in, stereo samples out at the chip's own
// rate. The VGM player drives every core through this face, resamples each to
// the song's timeline and mixes them.
namespace arcsnd::chips {

// One output frame. A single voice at full level peaks near +-8192, so that a
// few chips can be summed before the mixer scales and clips.
struct StereoSample {
    int32_t left = 0;
    int32_t right = 0;
};

class SoundChip {
public:
    virtual ~SoundChip() = default;

    // The chip's output rate in Hz for the clock it was made with.
    virtual double SampleRate() const = 0;
    // Back to the state after power-on: registers cleared, voices silent.
    virtual void Reset() = 0;
    // A register write as a VGM command carries it. `port` is the register
    // bank for chips with two (the A1 line of the OPN family, the Game Gear
    // stereo register of the SN76489), else 0; `reg` the register or address;
    // `value` the data byte.
    virtual void Write(int port, int reg, int value) = 0;
    // Writes `frames` frames at SampleRate() to `out`, overwriting it.
    virtual void Render(StereoSample* out, size_t frames) = 0;

    // Sample memory from a VGM data block: `memory_type` is the block's type
    // (0x80 and up), `total_size` the memory's whole size, then `size` bytes
    // placed at `start`. Chips without sample memory ignore it.
    virtual void WriteMemory(int memory_type, uint32_t total_size, uint32_t start,
                             const uint8_t* data, size_t size);

    // The chip's voices by name ("FM 1", "SSG 2", "ADPCM-A 3"), for muting
    // single voices. A muted voice renders as silence; out-of-range is ignored.
    // A core that names its voices at construction gets all three from here;
    // a core made of parts that mute themselves overrides them.
    virtual int VoiceCount() const;
    virtual std::string VoiceName(int voice) const;
    virtual void SetVoiceMuted(int voice, bool muted);

protected:
    SoundChip() = default;
    explicit SoundChip(std::vector<std::string> voice_names);
    bool VoiceMuted(int voice) const { return (muted_voices_ >> voice) & 1u; }

private:
    std::vector<std::string> voice_names_;
    uint64_t muted_voices_ = 0;  // bit n: voice n is muted
};

// "FM 1" .. "FM n".
std::vector<std::string> NumberedVoiceNames(std::string_view prefix, int count);

}  // namespace arcsnd::chips
