// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/adpcm_a.h"

#include <cmath>

#include "chips/rom_image.h"

namespace arcsnd::chips {

namespace {

constexpr size_t kMaxRomSize = 0x1000000;  // 24 address lines
constexpr int kKeyOffBit = 0x80;
constexpr double kAttenuationStepDb = 0.75;

}  // namespace

AdpcmA::AdpcmA() {
    // Total level and voice level both attenuate in 0.75 dB steps, and add.
    for (size_t steps = 0; steps < attenuation_gain_q12_.size(); ++steps) {
        attenuation_gain_q12_[steps] = static_cast<int32_t>(
            std::lround(4096.0 * std::pow(10.0, -kAttenuationStepDb * steps / 20.0)));
    }
    Reset();
}

void AdpcmA::Reset() {
    registers_.fill(0);
    voices_ = {};
    end_flags_ = 0;
    hold_count_ = 0;
}

void AdpcmA::Write(int reg, int value) {
    if (reg < 0 || reg >= static_cast<int>(registers_.size())) {
        return;
    }
    registers_[reg] = static_cast<uint8_t>(value);
    if (reg != 0x00) {
        return;
    }
    for (int voice = 0; voice < kVoices; ++voice) {
        if (!(value & (1 << voice))) {
            continue;
        }
        if (value & kKeyOffBit) {
            voices_[voice].playing = false;
        } else {
            KeyOn(voice);
        }
    }
}

void AdpcmA::KeyOn(int voice) {
    const uint32_t start = registers_[0x10 + voice] | (registers_[0x18 + voice] << 8);
    const uint32_t end = registers_[0x20 + voice] | (registers_[0x28 + voice] << 8);
    Voice& target = voices_[voice];
    target.nibble_address = start << 9;              // 256-byte units, 2 nibbles a byte
    target.end_nibble_address = (end << 9) | 0x1FF;  // through the end of the last unit
    target.playing = target.nibble_address <= target.end_nibble_address;
    target.decoder.Reset();
    target.output = 0;
    end_flags_ &= ~(1 << voice);
}

int32_t AdpcmA::VoiceGainQ12(int voice) const {
    const int total_level = registers_[0x01] & 0x3F;
    const int voice_level = registers_[0x08 + voice] & 0x1F;
    return attenuation_gain_q12_[(63 - total_level) + (31 - voice_level)];
}

void AdpcmA::DecodeNextSamples() {
    for (int index = 0; index < kVoices; ++index) {
        Voice& voice = voices_[index];
        if (!voice.playing) {
            continue;
        }
        // The last sample still sounds for its whole period before the stop.
        if (voice.nibble_address > voice.end_nibble_address) {
            voice.playing = false;
            end_flags_ |= 1 << index;
            continue;
        }
        const uint32_t byte_address = voice.nibble_address >> 1;
        const uint8_t byte = byte_address < rom_.size() ? rom_[byte_address] : 0;
        const int nibble = (voice.nibble_address & 1) ? (byte & 0x0F) : (byte >> 4);
        const int signal = voice.decoder.Decode(nibble, kYm2610AdpcmAIndexMoves);
        // 12-bit signal to +-8192 at full level, then the attenuation.
        voice.output = (signal * 4 * VoiceGainQ12(index)) >> 12;
        ++voice.nibble_address;
    }
}

void AdpcmA::RenderAdd(StereoSample* out, size_t frames, int frames_per_sample) {
    for (size_t frame = 0; frame < frames; ++frame) {
        if (hold_count_ <= 0) {
            hold_count_ = frames_per_sample;
            DecodeNextSamples();
        }
        --hold_count_;
        for (int index = 0; index < kVoices; ++index) {
            const Voice& voice = voices_[index];
            if (!voice.playing || muted_[index]) {
                continue;
            }
            const int pan = registers_[0x08 + index];
            if (pan & 0x80) {
                out[frame].left += voice.output;
            }
            if (pan & 0x40) {
                out[frame].right += voice.output;
            }
        }
    }
}

void AdpcmA::WriteRom(uint32_t total_size, uint32_t start, const uint8_t* data, size_t size) {
    CopyIntoRom(rom_, total_size, start, data, size, kMaxRomSize);
}

void AdpcmA::SetVoiceMuted(int voice, bool muted) {
    if (voice >= 0 && voice < kVoices) {
        muted_[voice] = muted;
    }
}

}  // namespace arcsnd::chips
