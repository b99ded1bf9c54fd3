// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/okim6295.h"

#include "chips/rom_image.h"

#include <algorithm>
#include <cmath>

namespace arcsnd::chips {

namespace {

constexpr int kRomMemoryType = 0x8B;
constexpr uint32_t kChipAddressMask = 0x3FFFF;  // 18 address lines
constexpr uint32_t kBankSize = 0x40000;
constexpr uint32_t kNmkBankSize = 0x10000;
constexpr size_t kMaxRomSize = 256 * kBankSize;  // every value of the bank register

// The data sheet's attenuation steps for codes 0-8; it lists no others, so
// codes 9-15 are taken as silence.
constexpr std::array<double, 9> kAttenuationDb = {0.0, 3.2, 6.0, 9.2, 12.0, 14.5, 18.0, 21.5, 24.0};

int32_t AttenuationGainQ8(int code) {
    if (code < 0 || code >= static_cast<int>(kAttenuationDb.size())) {
        return 0;
    }
    return static_cast<int32_t>(std::lround(256.0 * std::pow(10.0, -kAttenuationDb[code] / 20.0)));
}

double ChipRate(uint32_t clock_hz, bool pin7_high) {
    return clock_hz / (pin7_high ? 132.0 : 165.0);
}

}  // namespace

Okim6295::Okim6295(const Okim6295Options& options)
    : SoundChip(NumberedVoiceNames("ADPCM", kVoices)),
      clock_hz_(options.clock_hz),
      pin7_high_(options.pin7_high),
      sample_rate_(ChipRate(options.clock_hz, options.pin7_high)) {
    for (int byte = 0; byte < 4; ++byte) {
        clock_bytes_[byte] = static_cast<uint8_t>(clock_hz_ >> (8 * byte));
    }
    Reset();
}

double Okim6295::SampleRate() const { return sample_rate_; }

void Okim6295::Reset() {
    voices_ = {};
    nmk_banking_ = false;
    nmk_banks_.fill(0);
    bank_ = 0;
    pending_phrase_ = -1;
    decode_phase_q16_ = 0;
    UpdateDecodeStep();
}

void Okim6295::UpdateDecodeStep() {
    const double ratio = sample_rate_ > 0 ? ChipRate(clock_hz_, pin7_high_) / sample_rate_ : 1.0;
    decode_step_q16_ = static_cast<uint32_t>(std::lround(std::clamp(ratio, 0.0, 64.0) * 65536.0));
}

void Okim6295::Write(int /*port*/, int reg, int value) {
    value &= 0xFF;
    switch (reg) {
        case 0x00:
            WriteCommand(value);
            break;
        case 0x08:
        case 0x09:
        case 0x0A:
        case 0x0B:
            clock_bytes_[reg - 0x08] = static_cast<uint8_t>(value);
            // The top two bits are the VGM's flag bits, not part of the clock.
            clock_hz_ = (clock_bytes_[0] | (clock_bytes_[1] << 8) | (clock_bytes_[2] << 16) |
                         (static_cast<uint32_t>(clock_bytes_[3]) << 24)) &
                        0x3FFFFFFF;
            UpdateDecodeStep();
            break;
        case 0x0C:
            pin7_high_ = value != 0;
            UpdateDecodeStep();
            break;
        case 0x0E:
            // Bit 7 asks for the phrase table to be banked apart from the
            // samples; how is not documented, so the table follows the
            // same four banks as the samples.
            nmk_banking_ = value & 0x01;
            break;
        case 0x0F:
            bank_ = static_cast<uint32_t>(value);
            break;
        case 0x10:
        case 0x11:
        case 0x12:
        case 0x13:
            nmk_banks_[reg - 0x10] = static_cast<uint8_t>(value);
            break;
        default:
            break;
    }
}

// A byte with bit 7 set names a phrase; the next byte starts it on the voices
// in its high four bits at the attenuation in its low four. A byte without bit
// 7 stops the voices in bits 3-6.
void Okim6295::WriteCommand(int value) {
    if (pending_phrase_ >= 0) {
        StartVoices(value >> 4, value & 0x0F);
        pending_phrase_ = -1;
        return;
    }
    if (value & 0x80) {
        pending_phrase_ = value & 0x7F;
        return;
    }
    for (int voice = 0; voice < kVoices; ++voice) {
        if (value & (0x08 << voice)) {
            voices_[voice].playing = false;
        }
    }
}

void Okim6295::StartVoices(int voice_bits, int attenuation) {
    const uint32_t entry = static_cast<uint32_t>(pending_phrase_) * 8;
    auto address_at = [&](uint32_t offset) {
        return ((ReadRom(offset) & 0x03u) << 16) | (ReadRom(offset + 1) << 8) | ReadRom(offset + 2);
    };
    const uint32_t start = address_at(entry);
    const uint32_t end = address_at(entry + 3);
    for (int voice = 0; voice < kVoices; ++voice) {
        Voice& target = voices_[voice];
        // A voice already playing ignores a new phrase, as the data sheet says.
        if (!(voice_bits & (1 << voice)) || target.playing) {
            continue;
        }
        target.playing = start <= end;
        target.nibble_address = start * 2;
        target.end_nibble_address = end * 2 + 1;
        target.gain_q8 = AttenuationGainQ8(attenuation);
        target.decoder.Reset();
        target.output = 0;
    }
}

uint8_t Okim6295::ReadRom(uint32_t address) const {
    address &= kChipAddressMask;
    uint32_t rom_address = 0;
    if (nmk_banking_) {
        rom_address = nmk_banks_[address / kNmkBankSize] * kNmkBankSize + (address % kNmkBankSize);
    } else {
        rom_address = bank_ * kBankSize + address;
    }
    return rom_address < rom_.size() ? rom_[rom_address] : 0;
}

void Okim6295::DecodeNextSamples() {
    for (Voice& voice : voices_) {
        if (!voice.playing) {
            continue;
        }
        // The last sample still sounds for its whole period before the stop.
        if (voice.nibble_address > voice.end_nibble_address) {
            voice.playing = false;
            continue;
        }
        const uint8_t byte = ReadRom(voice.nibble_address >> 1);
        const int nibble = (voice.nibble_address & 1) ? (byte & 0x0F) : (byte >> 4);
        const int signal = voice.decoder.Decode(nibble, kOkiIndexMoves);
        // 12-bit signal to +-8192 at full level.
        voice.output = (signal * voice.gain_q8) >> 6;
        ++voice.nibble_address;
    }
}

void Okim6295::Render(StereoSample* out, size_t frames) {
    for (size_t frame = 0; frame < frames; ++frame) {
        decode_phase_q16_ += decode_step_q16_;
        while (decode_phase_q16_ >= (1u << 16)) {
            decode_phase_q16_ -= 1u << 16;
            DecodeNextSamples();
        }
        int32_t mixed = 0;
        for (int voice = 0; voice < kVoices; ++voice) {
            if (voices_[voice].playing && !VoiceMuted(voice)) {
                mixed += voices_[voice].output;
            }
        }
        out[frame].left = mixed;
        out[frame].right = mixed;
    }
}

void Okim6295::WriteMemory(int memory_type, uint32_t total_size, uint32_t start,
                           const uint8_t* data, size_t size) {
    if (memory_type == kRomMemoryType) {
        CopyIntoRom(rom_, total_size, start, data, size, kMaxRomSize);
    }
}

}  // namespace arcsnd::chips
