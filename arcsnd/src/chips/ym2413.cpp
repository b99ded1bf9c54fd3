// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym2413.h"

namespace arcsnd::chips {

namespace {

constexpr int kMelodicVoices = 9;
constexpr int kDrumVoices = 5;
constexpr int kBassDrumVoice = kMelodicVoices;
constexpr uint8_t kChannelKey = 1;
constexpr uint8_t kDrumKey = 2;

// Operators two a channel, modulator first; the drums' own slots.
constexpr int kHiHatOperator = 14;
constexpr int kSnareOperator = 15;
constexpr int kTomOperator = 16;
constexpr int kCymbalOperator = 17;

// Release rates the data sheet fixes: with the sustain bit on, and for a
// percussive tone without it.
constexpr uint8_t kSustainBitRelease = 5;
constexpr uint8_t kPercussiveRelease = 7;

// The channel volume and the drums' volumes step 3 dB.
constexpr uint32_t kVolumeUnits = 16;

}  // namespace

Ym2413::Ym2413(double clock_hz)
    : SoundChip(opl::VoiceNames()), tables_(fm::Tables()), clock_hz_(clock_hz) {
    opl::OpllRates();
    Reset();
}

double Ym2413::SampleRate() const { return clock_hz_ / 72.0; }

void Ym2413::Reset() {
    operators_.fill({});
    channels_.fill({});
    feedback_.fill(0);
    user_patch_.fill(0);
    lfo_.Reset();
    // The OPLL's depths are fixed: 4.8 dB tremolo, 14 cents vibrato.
    lfo_.SetDepths(48, 14);
    rhythm_mode_ = false;
    drum_keys_ = 0;
    noise_ = 1;
    for (int channel = 0; channel < kMelodicVoices; ++channel) RefreshChannel(channel);
}

void Ym2413::Write(int, int reg, int value) {
    reg &= 0xff;
    value &= 0xff;
    if (reg < 0x08) {
        user_patch_[reg] = static_cast<uint8_t>(value);
        for (int channel = 0; channel < kMelodicVoices; ++channel) {
            if ((channels_[channel].instrument_volume >> 4) == 0) RefreshChannel(channel);
        }
        return;
    }
    if (reg == 0x0e) {
        WriteRhythm(value);
        return;
    }
    const int channel = reg & 0x0f;
    if (channel >= kMelodicVoices || reg < 0x10 || reg >= 0x40) return;
    Channel& ch = channels_[channel];
    switch (reg & 0xf0) {
        case 0x10:
            ch.fnum = (ch.fnum & 0x100) | value;
            break;
        case 0x20: {
            ch.fnum = (ch.fnum & 0xff) | ((value & 1) << 8);
            ch.block = (value >> 1) & 7;
            ch.sustain = value & 0x20;
            ch.key = value & 0x10;
            opl::SetKeySource(operators_[2 * channel], kChannelKey, ch.key);
            opl::SetKeySource(operators_[2 * channel + 1], kChannelKey, ch.key);
            break;
        }
        case 0x30:
            ch.instrument_volume = static_cast<uint8_t>(value);
            break;
    }
    RefreshChannel(channel);
}

void Ym2413::WriteRhythm(int value) {
    const bool was_rhythm = rhythm_mode_;
    rhythm_mode_ = value & 0x20;
    drum_keys_ = rhythm_mode_ ? static_cast<uint8_t>(value & 0x1f) : 0;
    const bool bass_drum = drum_keys_ & 0x10;
    opl::SetKeySource(operators_[12], kDrumKey, bass_drum);
    opl::SetKeySource(operators_[13], kDrumKey, bass_drum);
    opl::SetKeySource(operators_[kSnareOperator], kDrumKey, drum_keys_ & 0x08);
    opl::SetKeySource(operators_[kTomOperator], kDrumKey, drum_keys_ & 0x04);
    opl::SetKeySource(operators_[kCymbalOperator], kDrumKey, drum_keys_ & 0x02);
    opl::SetKeySource(operators_[kHiHatOperator], kDrumKey, drum_keys_ & 0x01);
    if (was_rhythm != rhythm_mode_ || rhythm_mode_) {
        for (int channel = 6; channel < kMelodicVoices; ++channel) RefreshChannel(channel);
    }
}

void Ym2413::SetUpOperator(opl::Operator& op, const Channel& ch, int flags, int ksl, int rates,
                           int levels, bool half_sine, uint32_t total_level, bool keyed) {
    op.tremolo = flags & 0x80;
    op.vibrato = flags & 0x40;
    op.sustained = flags & 0x20;
    op.key_scale_rate = flags & 0x10;
    op.doubled_multiple = opl::kDoubledMultiple[flags & 0x0f];
    op.attack_rate = static_cast<uint8_t>(rates >> 4);
    op.decay_rate = static_cast<uint8_t>(rates & 0x0f);
    op.sustain_level = static_cast<uint32_t>(levels >> 4) * opl::kSustainLevelUnits;
    // Keyed, a percussive tone falls at RR past its sustain level; released,
    // the sustain bit or the tone's type picks the rate.
    const uint8_t patch_release = static_cast<uint8_t>(levels & 0x0f);
    op.release_rate = keyed          ? patch_release
                      : ch.sustain   ? kSustainBitRelease
                      : op.sustained ? patch_release
                                     : kPercussiveRelease;
    op.total_level = total_level;
    op.waveform = half_sine ? opl::Waveform::kHalfSine : opl::Waveform::kSine;
    // f = fnum * rate * 2^block / 2^19, counted here in 2^28 a cycle.
    op.phase_step = ((static_cast<uint32_t>(ch.fnum) << ch.block) * op.doubled_multiple) << 8;
    // KSL 1 is 1.5 dB an octave, 2 is 3 dB, 3 is 6 dB.
    op.key_scale_level =
        ksl == 0
            ? 0
            : static_cast<uint32_t>(opl::KeyScaleAttenuation(ch.fnum >> 5, ch.block)) << (ksl - 1);
    opl::UpdateRates(op, opl::OpllRates(), ch.block * 2 + ((ch.fnum >> 8) & 1));
}

void Ym2413::RefreshChannel(int channel) {
    const Channel& ch = channels_[channel];
    const bool drums = rhythm_mode_ && channel >= 6;
    const int instrument = ch.instrument_volume >> 4;
    const opll::Patch& patch = drums             ? opll::RhythmPatches()[channel - 6]
                               : instrument == 0 ? user_patch_
                                                 : opll::BuiltInPatches()[instrument - 1];
    opl::Operator& modulator = operators_[2 * channel];
    opl::Operator& carrier = operators_[2 * channel + 1];
    const uint32_t carrier_level = (ch.instrument_volume & 0x0f) * kVolumeUnits;
    // In rhythm mode the hi-hat and tom take their volume from the high nibble.
    const uint32_t modulator_level = drums && channel != 6
                                         ? static_cast<uint32_t>(instrument) * kVolumeUnits
                                         : (patch[2] & 0x3fu) * opl::kTotalLevelUnits;
    SetUpOperator(modulator, ch, patch[0], patch[2] >> 6, patch[4], patch[6], patch[3] & 0x08,
                  modulator_level, modulator.key_sources != 0);
    SetUpOperator(carrier, ch, patch[1], patch[3] >> 6, patch[5], patch[7], patch[3] & 0x10,
                  carrier_level, carrier.key_sources != 0);
    feedback_[channel] = patch[3] & 7;
}

int32_t Ym2413::RenderChannel(int channel) {
    opl::Operator& modulator = operators_[2 * channel];
    const opl::Operator& carrier = operators_[2 * channel + 1];
    const uint32_t tremolo = lfo_.TremoloAttenuation();
    const int32_t modulator_out = opl::OperatorOutput(
        tables_, modulator, static_cast<uint32_t>(opl::FeedbackOf(modulator, feedback_[channel])),
        tremolo);
    modulator.feedback_history[0] = modulator.feedback_history[1];
    modulator.feedback_history[1] = modulator_out;
    return opl::OperatorOutput(tables_, carrier,
                               static_cast<uint32_t>(opl::ModulationOf(modulator_out)), tremolo);
}

int32_t Ym2413::RenderDrums() {
    const uint32_t tremolo = lfo_.TremoloAttenuation();
    const opl::DrumPhases phases =
        opl::MixDrumPhases(operators_[kHiHatOperator], operators_[kCymbalOperator], noise_);
    const int32_t voices[kDrumVoices] = {
        RenderChannel(6),
        opl::OutputAtPhase(tables_, operators_[kSnareOperator], phases.snare, tremolo),
        opl::OperatorOutput(tables_, operators_[kTomOperator], 0, tremolo),
        opl::OutputAtPhase(tables_, operators_[kCymbalOperator], phases.cymbal, tremolo),
        opl::OutputAtPhase(tables_, operators_[kHiHatOperator], phases.hihat, tremolo),
    };
    int32_t sum = 0;
    for (int drum = 0; drum < kDrumVoices; ++drum) {
        if (!VoiceMuted(kBassDrumVoice + drum)) sum += voices[drum];
    }
    return sum;
}

int32_t Ym2413::RenderSample() {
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

void Ym2413::Render(StereoSample* out, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        const int32_t sample = RenderSample();
        out[i] = {sample, sample};
    }
}

}  // namespace arcsnd::chips
