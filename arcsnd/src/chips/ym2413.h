// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "chips/opl_operator.h"
#include "chips/sound_chip.h"
#include "chips/ym2413_patches.h"

// YM2413 (OPLL): nine two-operator voices, each playing one of 15 built-in
// instruments or the one user instrument, or six voices and five drums in
// rhythm mode. Mono, at clock / 72.
namespace arcsnd::chips {

class Ym2413 final : public SoundChip {
public:
    explicit Ym2413(double clock_hz);

    double SampleRate() const override;
    void Reset() override;
    void Write(int port, int reg, int value) override;
    void Render(StereoSample* out, size_t frames) override;

    // "FM 1".."FM 9", then the drums of the rhythm mode.

private:
    struct Channel {
        int fnum = 0;  // 9 bits
        int block = 0;
        bool key = false;
        bool sustain = false;
        uint8_t instrument_volume = 0;  // register 0x30+: instrument, volume
    };

    void WriteRhythm(int value);
    void RefreshChannel(int channel);
    void SetUpOperator(opl::Operator& op, const Channel& ch, int flags, int ksl, int rates,
                       int levels, bool half_sine, uint32_t total_level, bool keyed);
    int32_t RenderChannel(int channel);
    int32_t RenderDrums();
    int32_t RenderSample();

    const fm::FmTables& tables_;
    double clock_hz_;

    std::array<opl::Operator, 18> operators_{};
    std::array<Channel, 9> channels_{};
    std::array<int, 9> feedback_{};
    opll::Patch user_patch_{};
    opl::ModulationLfo lfo_;
    bool rhythm_mode_ = false;
    uint8_t drum_keys_ = 0;
    uint32_t noise_ = 1;
};

}  // namespace arcsnd::chips
