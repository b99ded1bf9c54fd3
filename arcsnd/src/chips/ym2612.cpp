// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym2612.h"

namespace arcsnd::chips {

namespace {

constexpr int kDacChannel = 5;

}  // namespace

Ym2612::Ym2612(uint32_t clock_hz) : fm_(OpnFm::Ym2612(clock_hz)) {}

double Ym2612::SampleRate() const { return fm_.SampleRate(); }

void Ym2612::Reset() {
    fm_.Reset();
    dac_enabled_ = false;
    dac_value_ = 0x80;
    UpdateDac();
}

void Ym2612::Write(int port, int reg, int value) {
    if ((port & 1) == 0 && reg == 0x2a) {
        dac_value_ = static_cast<uint8_t>(value);
        UpdateDac();
    } else if ((port & 1) == 0 && reg == 0x2b) {
        dac_enabled_ = (value & 0x80) != 0;
        UpdateDac();
    } else {
        fm_.Write(port, reg, value);
    }
}

void Ym2612::UpdateDac() {
    // The unsigned 8-bit sample takes the top of channel 6's 14-bit output:
    // full scale peaks near +-8192 like a voice.
    fm_.ReplaceChannelOutput(kDacChannel, dac_enabled_, (dac_value_ - 0x80) << 6);
}

void Ym2612::Render(StereoSample* out, size_t frames) { fm_.Render(out, frames); }

int Ym2612::VoiceCount() const { return fm_.VoiceCount(); }

std::string Ym2612::VoiceName(int voice) const {
    if (voice == kDacChannel) return "FM 6 / DAC";
    return fm_.VoiceName(voice);
}

void Ym2612::SetVoiceMuted(int voice, bool muted) { fm_.SetVoiceMuted(voice, muted); }

}  // namespace arcsnd::chips
