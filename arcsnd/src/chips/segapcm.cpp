// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/segapcm.h"

#include "chips/rom_image.h"

namespace arcsnd::chips {

namespace {

constexpr int kRomMemoryType = 0x80;
constexpr size_t kMaxRomSize = 0x1000000;
constexpr int kStoppedFlag = 0x01;
constexpr int kNoLoopFlag = 0x02;
// How the interface register's shift and mask place the bank is not
// documented: the channel's flags, masked, are shifted up to a ROM offset.
// Boards that give neither keep three bank bits (bits 4-6) of 64 KiB each.
constexpr int kDefaultBankMask = 0x70;
constexpr int kDefaultBankShift = 12;

}  // namespace

SegaPcm::SegaPcm(const SegaPcmOptions& options)
    : SoundChip(NumberedVoiceNames("PCM", kChannels)),
      clock_hz_(options.clock_hz),
      bank_shift_(static_cast<int>(options.interface_register & 0xFF)),
      bank_mask_(static_cast<int>((options.interface_register >> 16) & 0xFF)) {
    if (bank_mask_ == 0) {
        bank_mask_ = kDefaultBankMask;
    }
    if (bank_shift_ == 0 || bank_shift_ > 24) {
        bank_shift_ = kDefaultBankShift;
    }
    Reset();
}

double SegaPcm::SampleRate() const { return clock_hz_ / 128.0; }

void SegaPcm::Reset() {
    registers_.fill(0);
    for (int channel = 0; channel < kChannels; ++channel) {
        registers_[0x86 + 8 * channel] = kStoppedFlag;
    }
    address_fraction_.fill(0);
}

void SegaPcm::Write(int /*port*/, int reg, int value) {
    // The register RAM repeats every 256 bytes.
    registers_[reg & 0xFF] = static_cast<uint8_t>(value);
    if ((reg & 0x86) == 0x84) {
        address_fraction_[(reg >> 3) & 0x0F] = 0;  // a new start address
    }
}

// The channel's current address is kept in its registers, as the chip does,
// so that a game's write to them moves the playback.
void SegaPcm::RenderChannel(int channel, StereoSample* out, size_t frames) {
    uint8_t* low = &registers_[8 * channel];
    uint8_t* high = &registers_[0x80 + 8 * channel];
    const int32_t left_volume = VoiceMuted(channel) ? 0 : (low[2] & 0x7F);
    const int32_t right_volume = VoiceMuted(channel) ? 0 : (low[3] & 0x7F);
    const uint32_t loop_address = (low[5] << 16) | (low[4] << 8);
    const uint32_t end_page = (low[6] + 1) & 0xFF;
    const uint32_t step = low[7];
    const size_t bank_offset = static_cast<size_t>(high[6] & bank_mask_) << bank_shift_;
    uint32_t address = (high[5] << 16) | (high[4] << 8) | address_fraction_[channel];
    const size_t rom_size = rom_.size();

    for (size_t frame = 0; frame < frames; ++frame) {
        if ((address >> 16) == end_page) {
            if (high[6] & kNoLoopFlag) {
                high[6] |= kStoppedFlag;
                break;
            }
            address = loop_address;
        }
        const size_t rom_address = bank_offset + ((address >> 8) & 0xFFFF);
        const int32_t sample = rom_address < rom_size ? rom_[rom_address] - 0x80 : 0;
        // 8-bit sample times 7-bit volume, halved: a full channel peaks near 8192.
        out[frame].left += (sample * left_volume) >> 1;
        out[frame].right += (sample * right_volume) >> 1;
        address = (address + step) & 0xFFFFFF;
    }
    high[4] = static_cast<uint8_t>(address >> 8);
    high[5] = static_cast<uint8_t>(address >> 16);
    address_fraction_[channel] = static_cast<uint8_t>(address);
}

void SegaPcm::Render(StereoSample* out, size_t frames) {
    for (size_t frame = 0; frame < frames; ++frame) {
        out[frame] = {};
    }
    for (int channel = 0; channel < kChannels; ++channel) {
        if (!(registers_[0x86 + 8 * channel] & kStoppedFlag)) {
            RenderChannel(channel, out, frames);
        }
    }
}

void SegaPcm::WriteMemory(int memory_type, uint32_t total_size, uint32_t start, const uint8_t* data,
                          size_t size) {
    if (memory_type == kRomMemoryType) {
        CopyIntoRom(rom_, total_size, start, data, size, kMaxRomSize);
    }
}

}  // namespace arcsnd::chips
