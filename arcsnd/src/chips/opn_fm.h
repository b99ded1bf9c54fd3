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

// The FM part of the OPN family (YM2203, YM2608, YM2610, YM2610B, YM2612):
// up to six four-operator voices on two register banks, channel 3's special
// mode with a frequency for each operator, SSG-EG envelopes, and on the later
// chips the LFO and left/right switches. The chips that embed it add their
// SSG, ADPCM or DAC around it and route only the FM registers here.
class OpnFm final : public SoundChip {
public:
    struct Layout {
        // Output rate in Hz: clock/72 on the YM2203, clock/144 on the others.
        double sample_rate_hz = 0;
        // Which of the six channel slots exist (bit n: channel n + 1).
        uint8_t channel_mask = 0x3f;
        bool has_lfo = false;
        bool has_stereo = false;
        // Bits the voice output keeps: 14 in general, 9 on the YM2612's DAC.
        int output_bits = 14;
    };

    static Layout Ym2203(uint32_t clock_hz);
    static Layout Ym2608(uint32_t clock_hz);
    static Layout Ym2610(uint32_t clock_hz);
    static Layout Ym2610B(uint32_t clock_hz);
    static Layout Ym2612(uint32_t clock_hz);

    explicit OpnFm(const Layout& layout);

    double SampleRate() const override;
    void Reset() override;
    // `port` 0 addresses channels 1-3 and the global registers, port 1
    // channels 4-6.
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;

    int VoiceCount() const override;
    std::string VoiceName(int voice) const override;
    void SetVoiceMuted(int voice, bool muted) override;

    // Makes channel slot `channel` (0..5) play `level` instead of its FM
    // output (the YM2612's DAC on channel 6), or FM again.
    void ReplaceChannelOutput(int channel, bool replace, int32_t level);

    // Frequency in Hz of an operator (register slot 0..3: operators 1, 3, 2,
    // 4) of channel slot 0..5 before vibrato, and its envelope attenuation
    // (0 loudest, 1023 silent). For measurements.
    double OperatorFrequencyHz(int channel, int register_slot) const;
    int OperatorEnvelope(int channel, int register_slot) const;

private:
    static constexpr int kChannels = 6;

    struct ChannelRegisters {
        uint16_t frequency_number = 0;  // 11 bits
        uint8_t block = 0;
        uint8_t latched_high = 0;   // A4-A6 wait for the low byte
        uint8_t vibrato_depth = 0;  // PMS
        uint8_t tremolo_depth = 0;  // AMS
    };
    // Channel 3's special mode: frequencies for operators 1-3.
    struct SpecialFrequency {
        uint16_t frequency_number = 0;
        uint8_t block = 0;
    };

    void WriteGlobal(int reg, int value);
    void WriteChannel(int channel, int reg, int value);
    void WriteOperator(int channel, int reg, int value);
    void UpdateFrequencies(int channel);
    void ClockLfo();

    Layout layout_;
    const fm::FmTables& tables_;
    fm::VibratoRatios vibrato_;
    std::array<int, kChannels> voice_channels_{};  // voice index to channel slot
    int voice_count_ = 0;

    std::array<fm::Voice, kChannels> voices_{};
    std::array<ChannelRegisters, kChannels> channel_registers_{};
    std::array<SpecialFrequency, 3> special_frequencies_{};
    uint8_t special_latched_high_ = 0;
    bool special_mode_ = false;

    std::array<bool, kChannels> replaced_{};
    std::array<int32_t, kChannels> replacement_level_{};

    uint32_t envelope_tick_ = 0;
    int envelope_divider_ = 0;

    bool lfo_enabled_ = false;
    uint32_t lfo_phase_ = 0;
    uint32_t lfo_step_ = 0;
    int lfo_tremolo_ = 0;  // 0..126 envelope steps at the deepest setting
    int lfo_vibrato_ = 0;  // -128..127
    int32_t output_mask_ = ~0;
};

}  // namespace arcsnd::chips
