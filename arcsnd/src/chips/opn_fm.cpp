// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/opn_fm.h"

#include <cmath>

namespace arcsnd::chips {

namespace {

// The manuals give the LFO rates for an 8 MHz YM2608 (55.5 kHz output); the
// LFO counts output samples, so the rates scale with the output rate.
constexpr double kLfoReferenceRateHz = 8000000.0 / 144.0;
constexpr std::array<double, 8> kLfoRatesHz = {3.98, 5.56, 6.02, 6.37, 6.88, 9.63, 48.1, 72.2};
// Vibrato depth of each PMS setting, in cents.
constexpr std::array<double, 8> kVibratoCents = {0, 3.4, 6.7, 10, 14, 20, 40, 80};
// Tremolo depth of each AMS setting: 0, 1.4, 5.9 and 11.8 dB in envelope
// steps of 0.09375 dB.
constexpr std::array<int, 4> kTremoloSteps = {0, 15, 63, 126};
// The phase counter is 20 bits; ours is 32.
constexpr int kPhaseCounterShift = 12;

// The 5-bit key code of the rate scaling and detune: the block and two bits
// from the top of the frequency number, as the manual's table derives them.
uint8_t KeyCode(uint16_t frequency_number, uint8_t block) {
    const bool f11 = (frequency_number & 0x400) != 0;
    const bool f10 = (frequency_number & 0x200) != 0;
    const bool f9 = (frequency_number & 0x100) != 0;
    const bool f8 = (frequency_number & 0x080) != 0;
    const int n3 = (f11 && (f10 || f9 || f8)) || (!f11 && f10 && f9 && f8);
    return static_cast<uint8_t>((block << 2) | (f11 << 1) | n3);
}

// fnote = F-number * 2^(block - 1) * output rate / 2^20: one step of the
// 20-bit counter per sample is (F-number << block) / 2.
uint32_t BaseStep(uint16_t frequency_number, uint8_t block) {
    return (static_cast<uint32_t>(frequency_number) << block) << (kPhaseCounterShift - 1);
}

}  // namespace

OpnFm::Layout OpnFm::Ym2203(uint32_t clock_hz) { return {clock_hz / 72.0, 0x07, false, false, 14}; }

OpnFm::Layout OpnFm::Ym2608(uint32_t clock_hz) { return {clock_hz / 144.0, 0x3f, true, true, 14}; }

OpnFm::Layout OpnFm::Ym2610(uint32_t clock_hz) {
    // The YM2610 wires only channels 2, 3, 5 and 6.
    return {clock_hz / 144.0, 0x36, true, true, 14};
}

OpnFm::Layout OpnFm::Ym2610B(uint32_t clock_hz) { return {clock_hz / 144.0, 0x3f, true, true, 14}; }

OpnFm::Layout OpnFm::Ym2612(uint32_t clock_hz) { return {clock_hz / 144.0, 0x3f, true, true, 9}; }

OpnFm::OpnFm(const Layout& layout)
    : layout_(layout), tables_(fm::Tables()), vibrato_(kVibratoCents) {
    for (int channel = 0; channel < kChannels; ++channel) {
        if (layout_.channel_mask & (1 << channel)) voice_channels_[voice_count_++] = channel;
    }
    // Keep the top output_bits of the 14-bit voice output.
    output_mask_ = ~((1 << (14 - layout_.output_bits)) - 1);
    Reset();
}

double OpnFm::SampleRate() const { return layout_.sample_rate_hz; }

void OpnFm::Reset() {
    for (fm::Voice& voice : voices_) {
        const bool muted = voice.muted;
        voice = fm::Voice{};
        voice.muted = muted;
        // The left/right bits are undocumented after reset; both on lets a
        // song that never writes them (or a chip without them) sound.
        voice.left = true;
        voice.right = true;
        for (fm::Operator& op : voice.operators) op.UpdateRates();
    }
    channel_registers_ = {};
    special_frequencies_ = {};
    special_latched_high_ = 0;
    special_mode_ = false;
    replaced_ = {};
    replacement_level_ = {};
    envelope_tick_ = 0;
    envelope_divider_ = 0;
    lfo_enabled_ = false;
    lfo_phase_ = 0;
    lfo_step_ = 0;
    lfo_tremolo_ = 0;
    lfo_vibrato_ = 0;
    for (int channel = 0; channel < kChannels; ++channel) UpdateFrequencies(channel);
}

void OpnFm::Write(int port, int reg, int value) {
    reg &= 0xff;
    value &= 0xff;
    const int bank = (port & 1) * 3;
    if (reg < 0x30) {
        if (bank == 0) WriteGlobal(reg, value);
        return;
    }
    const int slot = reg & 3;
    if (slot == 3) return;  // no fourth channel in a bank
    if (reg < 0xa0) {
        WriteOperator(bank + slot, reg, value);
    } else {
        WriteChannel(bank + slot, reg, value);
    }
}

void OpnFm::WriteGlobal(int reg, int value) {
    switch (reg) {
        case 0x22:
            if (!layout_.has_lfo) break;
            lfo_enabled_ = (value & 8) != 0;
            if (!lfo_enabled_) lfo_phase_ = 0;
            lfo_step_ = static_cast<uint32_t>(
                std::lround(kLfoRatesHz[value & 7] / kLfoReferenceRateHz * 4294967296.0));
            break;
        case 0x27: {
            // Bits 7-6: 01 special mode, 10 CSM (special frequencies too; its
            // timer-driven key-ons are not modelled, a VGM writes its own).
            const bool special = (value & 0xc0) != 0;
            if (special != special_mode_) {
                special_mode_ = special;
                UpdateFrequencies(2);
            }
            break;
        }
        case 0x28: {
            const int slot = value & 3;
            if (slot == 3) break;
            const int channel = slot + ((value & 4) ? 3 : 0);
            fm::Voice& voice = voices_[channel];
            // Bits 4-7 key operators 1, 2, 3, 4.
            for (int op = 0; op < 4; ++op) {
                if (value & (0x10 << op)) {
                    voice.operators[op].KeyOn();
                } else {
                    voice.operators[op].KeyOff();
                }
            }
            break;
        }
        default:  // timers and the test register: a VGM carries its own waits
            break;
    }
}

void OpnFm::WriteChannel(int channel, int reg, int value) {
    ChannelRegisters& registers = channel_registers_[channel];
    fm::Voice& voice = voices_[channel];
    switch (reg & 0xfc) {
        case 0xa0:
            registers.frequency_number =
                static_cast<uint16_t>(((registers.latched_high & 7) << 8) | value);
            registers.block = (registers.latched_high >> 3) & 7;
            UpdateFrequencies(channel);
            break;
        case 0xa4:
            registers.latched_high = static_cast<uint8_t>(value);
            break;
        case 0xa8: {
            // Channel 3's operator frequencies, bank 0 only: A9/AD operator 1,
            // AA/AE operator 2, A8/AC operator 3.
            if (channel >= 3) break;
            SpecialFrequency& special = special_frequencies_[channel];
            special.frequency_number =
                static_cast<uint16_t>(((special_latched_high_ & 7) << 8) | value);
            special.block = (special_latched_high_ >> 3) & 7;
            UpdateFrequencies(2);
            break;
        }
        case 0xac:
            if (channel < 3) special_latched_high_ = static_cast<uint8_t>(value);
            break;
        case 0xb0:
            voice.feedback = (value >> 3) & 7;
            voice.algorithm = value & 7;
            break;
        case 0xb4:
            if (layout_.has_stereo) {
                voice.left = (value & 0x80) != 0;
                voice.right = (value & 0x40) != 0;
            }
            if (layout_.has_lfo) {
                registers.tremolo_depth = (value >> 4) & 3;
                registers.vibrato_depth = value & 7;
            }
            break;
        default:
            break;
    }
}

void OpnFm::WriteOperator(int channel, int reg, int value) {
    const int op_index = fm::kOperatorOfRegisterSlot[(reg >> 2) & 3];
    fm::Operator& op = voices_[channel].operators[op_index];
    if ((reg & 0xf0) == 0x90) {
        op.ssg_mode = value & 15;
        return;
    }
    // 0x30 to 0x80, one register group each.
    const auto shared = static_cast<fm::OperatorRegister>(((reg & 0xf0) >> 4) - 3);
    if (op.Write(shared, value)) UpdateFrequencies(channel);
}

void OpnFm::UpdateFrequencies(int channel) {
    const ChannelRegisters& registers = channel_registers_[channel];
    fm::Voice& voice = voices_[channel];
    for (int op = 0; op < 4; ++op) {
        uint16_t frequency_number = registers.frequency_number;
        uint8_t block = registers.block;
        if (channel == 2 && special_mode_ && op < 3) {
            // Operators 1, 2, 3 take the frequencies at A9, AA, A8.
            constexpr std::array<int, 3> kSpecialSlotOfOperator = {1, 2, 0};
            const SpecialFrequency& special = special_frequencies_[kSpecialSlotOfOperator[op]];
            frequency_number = special.frequency_number;
            block = special.block;
        }
        voice.operators[op].SetFrequency(BaseStep(frequency_number, block),
                                         KeyCode(frequency_number, block));
    }
}

void OpnFm::ClockLfo() {
    if (!lfo_enabled_) {
        lfo_tremolo_ = 0;
        lfo_vibrato_ = 0;
        return;
    }
    lfo_phase_ += lfo_step_;
    // Both the tremolo and the vibrato follow a triangle.
    const int position = static_cast<int>(lfo_phase_ >> 24);
    lfo_tremolo_ = position < 128 ? 2 * position : 511 - 2 * position;  // 0..255
    if (position < 64) {
        lfo_vibrato_ = 2 * position;
    } else if (position < 192) {
        lfo_vibrato_ = 255 - 2 * position;
    } else {
        lfo_vibrato_ = 2 * position - 512;
    }
}

void OpnFm::Render(StereoSample* out, size_t frames) {
    for (size_t frame = 0; frame < frames; ++frame) {
        if (++envelope_divider_ == 3) {
            envelope_divider_ = 0;
            ++envelope_tick_;
            for (fm::Voice& voice : voices_) voice.ClockEnvelopes(envelope_tick_);
        }
        ClockLfo();
        int32_t left = 0;
        int32_t right = 0;
        for (int index = 0; index < voice_count_; ++index) {
            const int channel = voice_channels_[index];
            fm::Voice& voice = voices_[channel];
            int32_t sample = 0;
            if (replaced_[channel]) {
                sample = replacement_level_[channel];
            } else if (!voice.Silent()) {
                const ChannelRegisters& registers = channel_registers_[channel];
                const int am = (lfo_tremolo_ * kTremoloSteps[registers.tremolo_depth]) >> 8;
                sample = voice.Compute(tables_, am) & output_mask_;
                voice.AdvancePhases(vibrato_.Ratio(registers.vibrato_depth, lfo_vibrato_));
            } else {
                continue;
            }
            if (voice.muted) continue;
            if (voice.left) left += sample;
            if (voice.right) right += sample;
        }
        out[frame].left = left;
        out[frame].right = right;
    }
}

int OpnFm::VoiceCount() const { return voice_count_; }

std::string OpnFm::VoiceName(int voice) const {
    if (voice < 0 || voice >= voice_count_) return {};
    return "FM " + std::to_string(voice + 1);
}

void OpnFm::SetVoiceMuted(int voice, bool muted) {
    if (voice < 0 || voice >= voice_count_) return;
    voices_[voice_channels_[voice]].muted = muted;
}

void OpnFm::ReplaceChannelOutput(int channel, bool replace, int32_t level) {
    if (channel < 0 || channel >= kChannels) return;
    replaced_[channel] = replace;
    replacement_level_[channel] = level;
}

double OpnFm::OperatorFrequencyHz(int channel, int register_slot) const {
    const fm::Operator& op = voices_[channel].operators[fm::kOperatorOfRegisterSlot[register_slot]];
    return op.phase_step * SampleRate() / 4294967296.0;
}

int OpnFm::OperatorEnvelope(int channel, int register_slot) const {
    return voices_[channel].operators[fm::kOperatorOfRegisterSlot[register_slot]].EnvelopeOutput();
}

}  // namespace arcsnd::chips
