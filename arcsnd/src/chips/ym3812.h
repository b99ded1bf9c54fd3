// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "chips/opl_operator.h"
#include "chips/sound_chip.h"

// YM3812 (OPL2) and its forerunner YM3526 (OPL): nine two-operator FM voices
// or six plus five drums, mono, at clock / 72. The YM3526 lacks the waveform
// select; everything else is shared.
namespace arcsnd::chips {

enum class OplModel {
    kYm3526,
    kYm3812,
};

class Ym3812 final : public SoundChip {
public:
    explicit Ym3812(double clock_hz, OplModel model = OplModel::kYm3812);

    double SampleRate() const override;
    void Reset() override;
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;

    // "FM 1".."FM 9", then the drums of the rhythm mode.

private:
    struct Channel {
        int fnum = 0;
        int block = 0;
        int feedback = 0;
        bool additive = false;  // CON: both operators to the output
    };

    void WriteOperator(int slot, int reg_group, int value);
    void WriteChannel(int channel, int reg_group, int value);
    void WriteRhythm(int value);
    void RefreshChannel(int channel);
    void RefreshOperator(int slot);
    void StepTimer();
    int32_t RenderSample();
    int32_t RenderChannel(int channel);
    int32_t RenderDrums();

    const fm::FmTables& tables_;
    double clock_hz_;
    OplModel model_;

    std::array<opl::Operator, 18> operators_{};
    std::array<uint8_t, 18> waveform_select_{};
    std::array<uint8_t, 18> key_scale_shift_{};  // per KSL setting, 0 = off
    std::array<uint8_t, 18> total_level_reg_{};
    std::array<Channel, 9> channels_{};
    opl::ModulationLfo lfo_;

    bool waveform_select_enabled_ = false;
    bool note_select_ = false;
    bool csm_mode_ = false;
    bool rhythm_mode_ = false;
    uint8_t drum_keys_ = 0;

    uint8_t timer1_reload_ = 0;
    bool timer1_running_ = false;
    int timer1_count_ = 0;
    int timer1_prescale_ = 0;

    uint32_t noise_ = 1;
};

}  // namespace arcsnd::chips
