// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym2203.h"

namespace arcsnd::chips {

namespace {

// With the power-on prescaler the FM part makes a sample every 72 clocks and
// the SSG runs at clock / 4, one step every 8 of its clocks: 32 master clocks.
// Later prescaler writes (registers 0x2D-0x2F) are not followed.
constexpr double kSsgStepsPerFmSample = 72.0 / 32.0;

}  // namespace

Ym2203::Ym2203(uint32_t clock_hz)
    : fm_(OpnFm::Ym2203(clock_hz)), ssg_(SsgVariant::kYm2149, kSsgStepsPerFmSample) {}

double Ym2203::SampleRate() const { return fm_.SampleRate(); }

void Ym2203::Reset() {
    fm_.Reset();
    ssg_.Reset();
}

void Ym2203::Write(int /*port*/, int reg, int value) {
    reg &= 0xFF;
    if (reg < 0x10) {
        ssg_.Write(reg, value);
    } else {
        fm_.Write(0, reg, value);
    }
}

void Ym2203::Render(StereoSample* out, size_t frames) {
    fm_.Render(out, frames);
    ssg_.RenderAdd(out, frames);
}

int Ym2203::VoiceCount() const { return fm_.VoiceCount() + Ssg::kVoices; }

std::string Ym2203::VoiceName(int voice) const {
    if (voice >= 0 && voice < fm_.VoiceCount()) {
        return fm_.VoiceName(voice);
    }
    const int ssg_voice = voice - fm_.VoiceCount();
    if (ssg_voice >= 0 && ssg_voice < Ssg::kVoices) {
        return "SSG " + std::to_string(ssg_voice + 1);
    }
    return {};
}

void Ym2203::SetVoiceMuted(int voice, bool muted) {
    if (voice >= 0 && voice < fm_.VoiceCount()) {
        fm_.SetVoiceMuted(voice, muted);
    } else {
        ssg_.SetVoiceMuted(voice - fm_.VoiceCount(), muted);
    }
}

}  // namespace arcsnd::chips
