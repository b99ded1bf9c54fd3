// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chips/fm_tables.h"
#include "chips/fm_vibrato.h"
#include "chips/fm_voice.h"
#include "chips/sound_chip.h"

namespace arcsnd::chips {

// YM2151 (OPM): 8 four-operator FM voices with key codes and fractions,
// a global LFO (saw, square, triangle, noise) for tremolo and vibrato, a
// noise generator that can replace voice 8's last operator, and left/right
// switches per voice. One sample every 64 clocks.
class Ym2151 final : public SoundChip {
public:
    static constexpr int kVoices = 8;

    explicit Ym2151(uint32_t clock_hz);

    double SampleRate() const override;
    void Reset() override;
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;

    // What the phase generator plays: the frequency in Hz of an operator (0..3
    // in register order M1, M2, C1, C2) before vibrato, and its envelope
    // attenuation (0 loudest, 1023 silent). For measurements.
    double OperatorFrequencyHz(int voice, int register_slot) const;
    int OperatorEnvelope(int voice, int register_slot) const;

private:
    struct VoiceRegisters {
        uint8_t key_code = 0;
        uint8_t key_fraction = 0;
        uint8_t vibrato_depth = 0;               // PMS
        uint8_t tremolo_depth = 0;               // AMS
        std::array<uint8_t, 4> coarse_detune{};  // DT2, in algorithm order
    };

    void WriteGlobal(int reg, int value);
    void WriteVoice(int reg, int value);
    void WriteOperator(int reg, int value);
    void UpdateFrequencies(int voice);
    void UpdateLfoStep();
    void ClockLfo();
    void ClockNoise();

    uint32_t clock_hz_;
    const fm::FmTables& tables_;
    fm::VibratoRatios vibrato_;

    std::array<fm::Voice, kVoices> voices_{};
    std::array<VoiceRegisters, kVoices> voice_registers_{};

    uint32_t envelope_tick_ = 0;
    int envelope_divider_ = 0;

    uint8_t lfo_frequency_ = 0;
    uint8_t lfo_waveform_ = 0;
    uint8_t tremolo_amount_ = 0;  // AMD
    uint8_t vibrato_amount_ = 0;  // PMD
    bool lfo_held_ = false;
    uint32_t lfo_phase_ = 0;
    uint32_t lfo_step_ = 0;
    int lfo_tremolo_ = 0;  // 0..255, 255 the deepest
    int lfo_vibrato_ = 0;  // -128..127
    uint8_t lfo_noise_value_ = 0;

    bool noise_enabled_ = false;
    uint8_t noise_frequency_ = 0;
    int noise_countdown_ = 1;
    uint32_t noise_shift_register_ = 1;
};

}  // namespace arcsnd::chips
