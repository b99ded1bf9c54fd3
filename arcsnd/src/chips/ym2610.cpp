// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/ym2610.h"

namespace arcsnd::chips {

namespace {

// One FM sample is 144 clocks; the SSG steps every 32 (clock / 4, then / 8),
// and ADPCM-A decodes every 432.
constexpr double kSsgStepsPerFmSample = 144.0 / 32.0;
constexpr int kFmSamplesPerAdpcmA = 432 / 144;
constexpr int kAdpcmARomType = 0x82;
constexpr int kAdpcmBRomType = 0x83;
constexpr int kAdpcmBFirst = 0x10;
constexpr int kAdpcmBLast = 0x1C;
constexpr int kAdpcmALast = 0x2F;

}  // namespace

Ym2610::Ym2610(const Ym2610Options& options)
    : fm_(options.is_ym2610b ? OpnFm::Ym2610B(options.clock_hz) : OpnFm::Ym2610(options.clock_hz)),
      ssg_(SsgVariant::kYm2149, kSsgStepsPerFmSample) {}

double Ym2610::SampleRate() const { return fm_.SampleRate(); }

void Ym2610::Reset() {
    fm_.Reset();
    ssg_.Reset();
    adpcm_a_.Reset();
    adpcm_b_.Reset();
}

void Ym2610::Write(int port, int reg, int value) {
    reg &= 0xFF;
    if (port == 0) {
        if (reg < 0x10) {
            ssg_.Write(reg, value);
        } else if (reg <= kAdpcmBLast) {
            adpcm_b_.Write(reg, value);
        } else {
            fm_.Write(0, reg, value);
        }
        return;
    }
    if (reg <= kAdpcmALast) {
        adpcm_a_.Write(reg, value);
    } else {
        fm_.Write(1, reg, value);
    }
}

void Ym2610::Render(StereoSample* out, size_t frames) {
    fm_.Render(out, frames);
    ssg_.RenderAdd(out, frames);
    adpcm_a_.RenderAdd(out, frames, kFmSamplesPerAdpcmA);
    adpcm_b_.RenderAdd(out, frames);
}

void Ym2610::WriteMemory(int memory_type, uint32_t total_size, uint32_t start, const uint8_t* data,
                         size_t size) {
    if (memory_type == kAdpcmARomType) {
        adpcm_a_.WriteRom(total_size, start, data, size);
    } else if (memory_type == kAdpcmBRomType) {
        adpcm_b_.WriteRom(total_size, start, data, size);
    }
}

int Ym2610::VoiceCount() const { return fm_.VoiceCount() + Ssg::kVoices + AdpcmA::kVoices + 1; }

std::string Ym2610::VoiceName(int voice) const {
    const int fm_voices = fm_.VoiceCount();
    if (voice < 0) {
        return {};
    }
    if (voice < fm_voices) {
        return fm_.VoiceName(voice);
    }
    voice -= fm_voices;
    if (voice < Ssg::kVoices) {
        return "SSG " + std::to_string(voice + 1);
    }
    voice -= Ssg::kVoices;
    if (voice < AdpcmA::kVoices) {
        return "ADPCM-A " + std::to_string(voice + 1);
    }
    return voice == AdpcmA::kVoices ? "ADPCM-B" : std::string();
}

void Ym2610::SetVoiceMuted(int voice, bool muted) {
    const int fm_voices = fm_.VoiceCount();
    if (voice < 0) {
        return;
    }
    if (voice < fm_voices) {
        fm_.SetVoiceMuted(voice, muted);
        return;
    }
    voice -= fm_voices;
    if (voice < Ssg::kVoices) {
        ssg_.SetVoiceMuted(voice, muted);
        return;
    }
    voice -= Ssg::kVoices;
    if (voice < AdpcmA::kVoices) {
        adpcm_a_.SetVoiceMuted(voice, muted);
    } else if (voice == AdpcmA::kVoices) {
        adpcm_b_.SetMuted(muted);
    }
}

}  // namespace arcsnd::chips
