// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym2151.h"

#include <algorithm>
#include <cmath>

namespace arcsnd::chips {

namespace {

constexpr uint32_t kReferenceClockHz = 3579545;
constexpr int kPitchStepsPerOctave = 768;  // 12 semitones of 64 key fractions
constexpr int kHighestOctave = 7;

// Vibrato depth of each PMS setting at the deepest PMD, in cents.
constexpr std::array<double, 8> kVibratoCents = {0, 5, 10, 20, 50, 100, 400, 700};
// DT2 raises the pitch by 0, 600, 781 and 950 cents, in 1/64 semitones.
constexpr std::array<int, 4> kCoarseDetuneSteps = {0, 384, 500, 608};

// Phase steps (2^32 a cycle, one step a sample) of octave 7 for each of the
// octave's 768 pitch steps. The data sheet puts key code 4A (octave 4, note A)
// at 440 Hz for a 3.579545 MHz clock; the output rate is clock/64, so the
// step does not depend on the clock.
const std::array<uint32_t, kPitchStepsPerOctave>& OctaveSevenSteps() {
    static const std::array<uint32_t, kPitchStepsPerOctave> steps = [] {
        std::array<uint32_t, kPitchStepsPerOctave> table{};
        const double sample_rate = kReferenceClockHz / 64.0;
        for (int step = 0; step < kPitchStepsPerOctave; ++step) {
            // Pitch step 0 is C#; A is 8 semitones above it.
            const double hz = 440.0 * std::exp2(3.0 + (step / 64.0 - 8.0) / 12.0);
            table[step] = static_cast<uint32_t>(std::lround(hz / sample_rate * 4294967296.0));
        }
        return table;
    }();
    return steps;
}

// Note codes run C#, D, D#, -, E, F, F#, -, G, G#, A, -, A#, B, C, -: every
// fourth code is unused. An unused code plays as the note above it.
int SemitoneOfNoteCode(int note_code) { return note_code - (note_code >> 2); }

}  // namespace

Ym2151::Ym2151(uint32_t clock_hz)
    : SoundChip(NumberedVoiceNames("FM", kVoices)),
      clock_hz_(clock_hz),
      tables_(fm::Tables()),
      vibrato_(kVibratoCents) {
    Reset();
}

double Ym2151::SampleRate() const { return clock_hz_ / 64.0; }

void Ym2151::Reset() {
    for (fm::Voice& voice : voices_) {
        voice = fm::Voice{};
        voice.left = false;  // RL is 0 after reset: silent until set
        voice.right = false;
        for (fm::Operator& op : voice.operators) op.UpdateRates();
    }
    voice_registers_ = {};
    envelope_tick_ = 0;
    envelope_divider_ = 0;
    lfo_frequency_ = 0;
    lfo_waveform_ = 0;
    tremolo_amount_ = 0;
    vibrato_amount_ = 0;
    lfo_held_ = false;
    lfo_phase_ = 0;
    lfo_tremolo_ = 0;
    lfo_vibrato_ = 0;
    lfo_noise_value_ = 0;
    noise_enabled_ = false;
    noise_frequency_ = 0;
    noise_countdown_ = 1;
    noise_shift_register_ = 1;
    UpdateLfoStep();
    for (int voice = 0; voice < kVoices; ++voice) UpdateFrequencies(voice);
}

void Ym2151::Write(int, int reg, int value) {
    reg &= 0xff;
    value &= 0xff;
    if (reg < 0x20) {
        WriteGlobal(reg, value);
    } else if (reg < 0x40) {
        WriteVoice(reg, value);
    } else {
        WriteOperator(reg, value);
    }
}

void Ym2151::WriteGlobal(int reg, int value) {
    switch (reg) {
        case 0x01:  // test: bit 1 holds the LFO at its start
            lfo_held_ = (value & 2) != 0;
            if (lfo_held_) lfo_phase_ = 0;
            break;
        case 0x08: {  // key on: voice, then the slots M1, C1, M2, C2
            fm::Voice& voice = voices_[value & 7];
            for (int op = 0; op < 4; ++op) {
                if (value & (0x08 << op)) {
                    voice.operators[op].KeyOn();
                } else {
                    voice.operators[op].KeyOff();
                }
            }
            break;
        }
        case 0x0f:
            noise_enabled_ = (value & 0x80) != 0;
            noise_frequency_ = value & 0x1f;
            voices_[7].noise_carrier = noise_enabled_;
            break;
        case 0x18:
            lfo_frequency_ = static_cast<uint8_t>(value);
            UpdateLfoStep();
            break;
        case 0x19:
            if (value & 0x80) {
                vibrato_amount_ = value & 0x7f;
            } else {
                tremolo_amount_ = value & 0x7f;
            }
            break;
        case 0x1b:  // bits 7-6 drive the CT pins, which make no sound
            lfo_waveform_ = value & 3;
            break;
        default:  // timers: a VGM carries the waits they would have timed
            break;
    }
}

void Ym2151::WriteVoice(int reg, int value) {
    const int index = reg & 7;
    fm::Voice& voice = voices_[index];
    VoiceRegisters& registers = voice_registers_[index];
    switch (reg & 0x38) {
        case 0x20:
            voice.left = (value & 0x40) != 0;
            voice.right = (value & 0x80) != 0;
            voice.feedback = (value >> 3) & 7;
            voice.algorithm = value & 7;
            break;
        case 0x28:
            registers.key_code = value & 0x7f;
            UpdateFrequencies(index);
            break;
        case 0x30:
            registers.key_fraction = static_cast<uint8_t>(value >> 2);
            UpdateFrequencies(index);
            break;
        default:  // 0x38
            registers.vibrato_depth = (value >> 4) & 7;
            registers.tremolo_depth = value & 3;
            break;
    }
}

void Ym2151::WriteOperator(int reg, int value) {
    const int voice_index = reg & 7;
    const int op_index = fm::kOperatorOfRegisterSlot[(reg >> 3) & 3];
    fm::Operator& op = voices_[voice_index].operators[op_index];
    // 0x40 to 0xe0, one register group each; 0xc0 also holds the coarse detune.
    const auto shared = static_cast<fm::OperatorRegister>(((reg & 0xe0) >> 5) - 2);
    bool frequency_changed = op.Write(shared, value);
    if ((reg & 0xe0) == 0xc0) {
        voice_registers_[voice_index].coarse_detune[op_index] = static_cast<uint8_t>(value >> 6);
        frequency_changed = true;
    }
    if (frequency_changed) UpdateFrequencies(voice_index);
}

void Ym2151::UpdateFrequencies(int voice_index) {
    const VoiceRegisters& registers = voice_registers_[voice_index];
    const int octave = registers.key_code >> 4;
    const int base_pitch = octave * kPitchStepsPerOctave +
                           SemitoneOfNoteCode(registers.key_code & 15) * 64 +
                           registers.key_fraction;
    const auto& steps = OctaveSevenSteps();
    for (int op = 0; op < 4; ++op) {
        // Past octave 7's top the pitch stays there.
        const int pitch = std::min(base_pitch + kCoarseDetuneSteps[registers.coarse_detune[op]],
                                   (kHighestOctave + 1) * kPitchStepsPerOctave - 1);
        const uint32_t step =
            steps[pitch % kPitchStepsPerOctave] >> (kHighestOctave - pitch / kPitchStepsPerOctave);
        voices_[voice_index].operators[op].SetFrequency(step, registers.key_code >> 2);
    }
}

void Ym2151::UpdateLfoStep() {
    // The data sheet's range tops out at 52.9 Hz (LFRQ FF, 3.58 MHz clock);
    // the high nibble counts octaves and the low one sixteenths within them.
    // The exact divider chain is not documented: this is its simplest reading.
    const double top_hz = 52.9 * clock_hz_ / kReferenceClockHz;
    const double hz =
        top_hz * (16 + (lfo_frequency_ & 15)) / 31.0 * std::exp2((lfo_frequency_ >> 4) - 15.0);
    lfo_step_ = static_cast<uint32_t>(std::lround(hz / SampleRate() * 4294967296.0));
}

void Ym2151::ClockLfo() {
    const uint32_t previous_position = lfo_phase_ >> 24;
    if (!lfo_held_) lfo_phase_ += lfo_step_;
    const int position = static_cast<int>(lfo_phase_ >> 24);
    switch (lfo_waveform_) {
        case 0:  // saw
            lfo_tremolo_ = 255 - position;
            lfo_vibrato_ = position - 128;
            break;
        case 1:  // square
            lfo_tremolo_ = position < 128 ? 255 : 0;
            lfo_vibrato_ = position < 128 ? 127 : -128;
            break;
        case 2:  // triangle
            lfo_tremolo_ = position < 128 ? 255 - 2 * position : 2 * position - 256;
            if (position < 64) {
                lfo_vibrato_ = 2 * position;
            } else if (position < 192) {
                lfo_vibrato_ = 255 - 2 * position;
            } else {
                lfo_vibrato_ = 2 * position - 512;
            }
            break;
        default:  // noise: a new random level each 1/256 of the period
            if (static_cast<uint32_t>(position) != previous_position) {
                lfo_noise_value_ = static_cast<uint8_t>(noise_shift_register_ >> 1);
            }
            lfo_tremolo_ = lfo_noise_value_;
            lfo_vibrato_ = lfo_noise_value_ - 128;
            break;
    }
}

void Ym2151::ClockNoise() {
    // NFRQ 31 shifts once a sample, lower values proportionally slower; the
    // taps of the 17-bit register are not documented (bits 0 and 3 used).
    if (--noise_countdown_ > 0) return;
    noise_countdown_ = 32 - noise_frequency_;
    const uint32_t feedback = (noise_shift_register_ ^ (noise_shift_register_ >> 3)) & 1;
    noise_shift_register_ = (noise_shift_register_ >> 1) | (feedback << 16);
    voices_[7].noise_high = (noise_shift_register_ & 1) != 0;
}

void Ym2151::Render(StereoSample* out, size_t frames) {
    for (size_t frame = 0; frame < frames; ++frame) {
        if (++envelope_divider_ == 3) {
            envelope_divider_ = 0;
            ++envelope_tick_;
            for (fm::Voice& voice : voices_) voice.ClockEnvelopes(envelope_tick_);
        }
        ClockLfo();
        ClockNoise();
        const int tremolo = (lfo_tremolo_ * tremolo_amount_) >> 7;
        const int vibrato = (lfo_vibrato_ * vibrato_amount_) >> 7;
        int32_t left = 0;
        int32_t right = 0;
        for (int index = 0; index < kVoices; ++index) {
            fm::Voice& voice = voices_[index];
            if (voice.Silent()) continue;
            const VoiceRegisters& registers = voice_registers_[index];
            const int am = registers.tremolo_depth ? tremolo << (registers.tremolo_depth - 1) : 0;
            const int32_t sample = voice.Compute(tables_, am);
            voice.AdvancePhases(vibrato_.Ratio(registers.vibrato_depth, vibrato));
            if (VoiceMuted(index)) continue;
            if (voice.left) left += sample;
            if (voice.right) right += sample;
        }
        out[frame].left = left;
        out[frame].right = right;
    }
}

double Ym2151::OperatorFrequencyHz(int voice, int register_slot) const {
    const fm::Operator& op = voices_[voice].operators[fm::kOperatorOfRegisterSlot[register_slot]];
    return op.phase_step * SampleRate() / 4294967296.0;
}

int Ym2151::OperatorEnvelope(int voice, int register_slot) const {
    return voices_[voice].operators[fm::kOperatorOfRegisterSlot[register_slot]].EnvelopeOutput();
}

}  // namespace arcsnd::chips
