// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym3812.h"

namespace arcsnd::chips {

namespace {

constexpr int kMelodicVoices = 9;
constexpr int kDrumVoices = 5;
constexpr uint8_t kChannelKey = 1;
constexpr uint8_t kDrumKey = 2;
constexpr uint8_t kCsmKey = 4;

// Operator slots of the drums in rhythm mode: the bass drum is channel 7's
// pair; hi-hat and snare share channel 8, tom and cymbal channel 9.
constexpr int kHiHatSlot = 13;
constexpr int kTomSlot = 14;
constexpr int kSnareSlot = 16;
constexpr int kCymbalSlot = 17;

enum DrumVoice {
    kBassDrumVoice = kMelodicVoices,
    kSnareVoice,
    kTomVoice,
    kCymbalVoice,
    kHiHatVoice,
};

// Register offsets 0x00-0x15 address slots in three groups of six.
int SlotOfOffset(int offset) {
    const int group = offset >> 3;
    const int index = offset & 7;
    if (group > 2 || index > 5) return -1;
    return group * 6 + index;
}

int ChannelOfSlot(int slot) { return (slot / 6) * 3 + (slot % 6) % 3; }

int ModulatorSlot(int channel) { return (channel / 3) * 6 + channel % 3; }

}  // namespace

Ym3812::Ym3812(double clock_hz, OplModel model)
    : SoundChip(opl::VoiceNames()), tables_(fm::Tables()), clock_hz_(clock_hz), model_(model) {
    opl::OplRates();
    Reset();
}

double Ym3812::SampleRate() const { return clock_hz_ / 72.0; }

void Ym3812::Reset() {
    operators_.fill({});
    waveform_select_.fill(0);
    key_scale_shift_.fill(0);
    total_level_reg_.fill(0);
    channels_.fill({});
    lfo_.Reset();
    lfo_.SetDepths(10, 7);
    waveform_select_enabled_ = false;
    note_select_ = false;
    csm_mode_ = false;
    rhythm_mode_ = false;
    drum_keys_ = 0;
    timer1_reload_ = 0;
    timer1_running_ = false;
    timer1_count_ = 0;
    timer1_prescale_ = 0;
    noise_ = 1;
    for (int slot = 0; slot < 18; ++slot) RefreshOperator(slot);
}

void Ym3812::Write(int, int reg, int value) {
    reg &= 0xff;
    value &= 0xff;
    if (reg == 0x01) {
        waveform_select_enabled_ = model_ == OplModel::kYm3812 && (value & 0x20);
        for (int slot = 0; slot < 18; ++slot) RefreshOperator(slot);
    } else if (reg == 0x02) {
        timer1_reload_ = static_cast<uint8_t>(value);
    } else if (reg == 0x04) {
        if (value & 0x80) return;  // resets the IRQ flags only
        const bool start = value & 1;
        if (start && !timer1_running_) {
            timer1_count_ = timer1_reload_;
            timer1_prescale_ = 0;
        }
        timer1_running_ = start;
    } else if (reg == 0x08) {
        csm_mode_ = value & 0x80;
        note_select_ = value & 0x40;
        for (int slot = 0; slot < 18; ++slot) RefreshOperator(slot);
    } else if (reg >= 0x20 && reg < 0xa0) {
        const int slot = SlotOfOffset(reg & 0x1f);
        if (slot >= 0) WriteOperator(slot, reg & 0xe0, value);
    } else if (reg == 0xbd) {
        WriteRhythm(value);
    } else if (reg >= 0xa0 && reg < 0xd0 && (reg & 0x0f) < 9) {
        WriteChannel(reg & 0x0f, reg & 0xf0, value);
    } else if (reg >= 0xe0) {
        const int slot = SlotOfOffset(reg - 0xe0);
        if (slot >= 0) {
            waveform_select_[slot] = static_cast<uint8_t>(value & 3);
            RefreshOperator(slot);
        }
    }
}

void Ym3812::WriteOperator(int slot, int reg_group, int value) {
    opl::Operator& op = operators_[slot];
    switch (reg_group) {
        case 0x20:
            op.tremolo = value & 0x80;
            op.vibrato = value & 0x40;
            op.sustained = value & 0x20;
            op.key_scale_rate = value & 0x10;
            op.doubled_multiple = opl::kDoubledMultiple[value & 0x0f];
            break;
        case 0x40: {
            // KSL 1 is 3 dB an octave, 2 is 1.5 dB, 3 is 6 dB.
            static constexpr uint8_t kShiftPlusOne[4] = {0, 2, 1, 3};
            key_scale_shift_[slot] = kShiftPlusOne[value >> 6];
            total_level_reg_[slot] = static_cast<uint8_t>(value & 0x3f);
            break;
        }
        case 0x60:
            op.attack_rate = static_cast<uint8_t>(value >> 4);
            op.decay_rate = static_cast<uint8_t>(value & 0x0f);
            break;
        case 0x80: {
            const uint32_t level = value >> 4;
            op.sustain_level = (level == 15 ? 31 : level) * opl::kSustainLevelUnits;
            op.release_rate = static_cast<uint8_t>(value & 0x0f);
            break;
        }
    }
    RefreshOperator(slot);
}

void Ym3812::WriteChannel(int channel, int reg_group, int value) {
    Channel& ch = channels_[channel];
    if (reg_group == 0xa0) {
        ch.fnum = (ch.fnum & 0x300) | value;
    } else if (reg_group == 0xb0) {
        ch.fnum = (ch.fnum & 0xff) | ((value & 3) << 8);
        ch.block = (value >> 2) & 7;
        const bool key = value & 0x20;
        const int modulator = ModulatorSlot(channel);
        opl::SetKeySource(operators_[modulator], kChannelKey, key);
        opl::SetKeySource(operators_[modulator + 3], kChannelKey, key);
    } else {
        ch.feedback = (value >> 1) & 7;
        ch.additive = value & 1;
        return;
    }
    RefreshChannel(channel);
}

void Ym3812::WriteRhythm(int value) {
    lfo_.SetDepths(value & 0x80 ? 48 : 10, value & 0x40 ? 14 : 7);
    rhythm_mode_ = value & 0x20;
    drum_keys_ = rhythm_mode_ ? static_cast<uint8_t>(value & 0x1f) : 0;
    const bool bass_drum = drum_keys_ & 0x10;
    opl::SetKeySource(operators_[12], kDrumKey, bass_drum);
    opl::SetKeySource(operators_[15], kDrumKey, bass_drum);
    opl::SetKeySource(operators_[kSnareSlot], kDrumKey, drum_keys_ & 0x08);
    opl::SetKeySource(operators_[kTomSlot], kDrumKey, drum_keys_ & 0x04);
    opl::SetKeySource(operators_[kCymbalSlot], kDrumKey, drum_keys_ & 0x02);
    opl::SetKeySource(operators_[kHiHatSlot], kDrumKey, drum_keys_ & 0x01);
}

void Ym3812::RefreshChannel(int channel) {
    const int modulator = ModulatorSlot(channel);
    RefreshOperator(modulator);
    RefreshOperator(modulator + 3);
}

void Ym3812::RefreshOperator(int slot) {
    opl::Operator& op = operators_[slot];
    const Channel& ch = channels_[ChannelOfSlot(slot)];
    // f = fnum * rate * 2^block / 2^20, counted here in 2^28 a cycle.
    op.phase_step = ((static_cast<uint32_t>(ch.fnum) << ch.block) * op.doubled_multiple) << 7;
    const int key_code = ch.block * 2 + ((ch.fnum >> (note_select_ ? 8 : 9)) & 1);
    opl::UpdateRates(op, opl::OplRates(), key_code);
    op.total_level = total_level_reg_[slot] * opl::kTotalLevelUnits;
    const uint8_t shift_plus_one = key_scale_shift_[slot];
    op.key_scale_level =
        shift_plus_one == 0
            ? 0
            : static_cast<uint32_t>(opl::KeyScaleAttenuation(ch.fnum >> 6, ch.block))
                  << (shift_plus_one - 1);
    op.waveform = waveform_select_enabled_ ? static_cast<opl::Waveform>(waveform_select_[slot])
                                           : opl::Waveform::kSine;
}

void Ym3812::StepTimer() {
    // Timer 1 counts every 80 us (four samples) and, in CSM mode, keys every
    // voice on and off again when it overflows.
    if (!timer1_running_ || ++timer1_prescale_ < 4) return;
    timer1_prescale_ = 0;
    if (++timer1_count_ < 256) return;
    timer1_count_ = timer1_reload_;
    if (!csm_mode_) return;
    for (int channel = 0; channel < kMelodicVoices; ++channel) {
        const int modulator = ModulatorSlot(channel);
        for (int slot : {modulator, modulator + 3}) {
            opl::SetKeySource(operators_[slot], kCsmKey, true);
            opl::SetKeySource(operators_[slot], kCsmKey, false);
        }
    }
}

int32_t Ym3812::RenderChannel(int channel) {
    const Channel& ch = channels_[channel];
    opl::Operator& modulator = operators_[ModulatorSlot(channel)];
    const opl::Operator& carrier = operators_[ModulatorSlot(channel) + 3];
    const uint32_t tremolo = lfo_.TremoloAttenuation();
    const int32_t modulator_out = opl::OperatorOutput(
        tables_, modulator, static_cast<uint32_t>(opl::FeedbackOf(modulator, ch.feedback)),
        tremolo);
    modulator.feedback_history[0] = modulator.feedback_history[1];
    modulator.feedback_history[1] = modulator_out;
    if (ch.additive) return modulator_out + opl::OperatorOutput(tables_, carrier, 0, tremolo);
    return opl::OperatorOutput(tables_, carrier,
                               static_cast<uint32_t>(opl::ModulationOf(modulator_out)), tremolo);
}

int32_t Ym3812::RenderDrums() {
    const uint32_t tremolo = lfo_.TremoloAttenuation();
    const opl::DrumPhases phases =
        opl::MixDrumPhases(operators_[kHiHatSlot], operators_[kCymbalSlot], noise_);
    const int32_t voices[kDrumVoices] = {
        RenderChannel(6),
        opl::OutputAtPhase(tables_, operators_[kSnareSlot], phases.snare, tremolo),
        opl::OperatorOutput(tables_, operators_[kTomSlot], 0, tremolo),
        opl::OutputAtPhase(tables_, operators_[kCymbalSlot], phases.cymbal, tremolo),
        opl::OutputAtPhase(tables_, operators_[kHiHatSlot], phases.hihat, tremolo),
    };
    int32_t sum = 0;
    for (int drum = 0; drum < kDrumVoices; ++drum) {
        if (!VoiceMuted(kBassDrumVoice + drum)) sum += voices[drum];
    }
    return sum;
}

int32_t Ym3812::RenderSample() {
    StepTimer();
    lfo_.Step();
    noise_ = opl::StepNoise(noise_);

    int32_t sum = 0;
    const int melodic = rhythm_mode_ ? 6 : kMelodicVoices;
    for (int channel = 0; channel < melodic; ++channel) {
        const int32_t out = RenderChannel(channel);
        if (!VoiceMuted(channel)) sum += out;
    }
    if (rhythm_mode_) sum += RenderDrums();

    for (opl::Operator& op : operators_) {
        opl::StepPhase(op, lfo_);
        opl::StepEnvelope(op);
    }
    return sum;
}

void Ym3812::Render(StereoSample* out, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        const int32_t sample = RenderSample();
        out[i] = {sample, sample};
    }
}

}  // namespace arcsnd::chips
