// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ay8910.h"

namespace arcsnd::chips {

namespace {

double EffectiveClock(const Ay8910Options& options) {
    const bool halved = options.variant == SsgVariant::kYm2149 && options.clock_divider_pin_low;
    return halved ? options.clock_hz / 2.0 : options.clock_hz;
}

}  // namespace

Ay8910::Ay8910(const Ay8910Options& options)
    : SoundChip(NumberedVoiceNames("SSG", Ssg::kVoices)),
      effective_clock_hz_(EffectiveClock(options)),
      ssg_(options.variant, kStepsPerFrame) {}

double Ay8910::SampleRate() const { return effective_clock_hz_ / 8.0 / kStepsPerFrame; }

void Ay8910::Reset() { ssg_.Reset(); }

void Ay8910::Write(int /*port*/, int reg, int value) {
    if (reg >= 0 && reg < 16) {
        ssg_.Write(reg, value);
    }
}

void Ay8910::Render(StereoSample* out, size_t frames) {
    if (mono_.size() < frames) {
        mono_.resize(frames);  // grows once to the caller's block size
    }
    ssg_.Render(mono_.data(), frames);
    for (size_t frame = 0; frame < frames; ++frame) {
        out[frame].left = mono_[frame];
        out[frame].right = mono_[frame];
    }
}

// The SSG part mutes its own voices: it also serves the OPN chips.
void Ay8910::SetVoiceMuted(int voice, bool muted) { ssg_.SetVoiceMuted(voice, muted); }

}  // namespace arcsnd::chips
