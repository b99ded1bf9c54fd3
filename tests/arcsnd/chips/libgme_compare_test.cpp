// SPDX-License-Identifier: GPL-3.0-or-later
// ArcSnd's SN76489 and YM2612 cores against libgme on the same VGM logs: the
// same pitch for every note, and loudness envelopes that follow each other.
#include <gme/gme.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "vgm/vgm_file.h"
#include "vgm/vgm_player.h"
#include "vgm_fixture.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr uint32_t kNoteSamples = kRate / 4;
constexpr uint32_t kGapSamples = kRate / 20;
// C4 to C5, equal temperament.
constexpr double kScaleHz[] = {261.63, 293.66, 329.63, 349.23, 392.00, 440.00, 493.88, 523.25};

struct Rendering {
    std::vector<double> mono;  // left + right
};

Rendering RenderWithLibgme(const std::vector<uint8_t>& vgm, int32_t frames) {
    Music_Emu* emu = nullptr;
    EXPECT_EQ(gme_open_data(vgm.data(), static_cast<long>(vgm.size()), &emu, kRate), nullptr);
    Rendering out;
    if (!emu) return out;
    gme_ignore_silence(emu, 1);
    EXPECT_EQ(gme_start_track(emu, 0), nullptr);
    std::vector<short> samples(2 * static_cast<size_t>(frames));
    EXPECT_EQ(gme_play(emu, static_cast<int>(samples.size()), samples.data()), nullptr);
    gme_delete(emu);
    for (int32_t i = 0; i < frames; ++i) out.mono.push_back(samples[2 * i] + samples[2 * i + 1]);
    return out;
}

Rendering RenderWithOwnCores(const std::vector<uint8_t>& vgm, int32_t frames) {
    std::string error;
    auto file = arcsnd::vgm::ParseVgmFile(vgm, error);
    Rendering out;
    if (!file) {
        ADD_FAILURE() << error;
        return out;
    }
    arcsnd::vgm::VgmPlayer player(std::make_shared<const arcsnd::vgm::VgmFile>(std::move(*file)),
                                  kRate);
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    player.Render(left.data(), right.data(), frames);
    for (int32_t i = 0; i < frames; ++i) out.mono.push_back(32767.0 * (left[i] + right[i]));
    return out;
}

// The frequency of [first, last) from its rising zero crossings (mean
// removed), interpolated between samples: first to last crossing.
double PitchHz(const std::vector<double>& mono, size_t first, size_t last) {
    const double mean = std::accumulate(mono.begin() + first, mono.begin() + last, 0.0) /
                        static_cast<double>(last - first);
    double first_crossing = -1, last_crossing = -1;
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i) {
        const double a = mono[i - 1] - mean, b = mono[i] - mean;
        if (a < 0 && b >= 0) {
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (first_crossing < 0) first_crossing = at;
            last_crossing = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * kRate / (last_crossing - first_crossing);
}

double Rms(const std::vector<double>& mono, size_t first, size_t last) {
    double sum = 0;
    for (size_t i = first; i < last; ++i) sum += mono[i] * mono[i];
    return std::sqrt(sum / static_cast<double>(last - first));
}

// Pearson correlation of the 50 ms RMS frames of two renderings.
double EnvelopeCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t frame = kRate / 20;
    std::vector<double> ra, rb;
    for (size_t at = 0; at + frame <= std::min(a.size(), b.size()); at += frame) {
        double sa = 0, sb = 0;
        for (size_t i = at; i < at + frame; ++i) {
            sa += a[i] * a[i];
            sb += b[i] * b[i];
        }
        ra.push_back(std::sqrt(sa / frame));
        rb.push_back(std::sqrt(sb / frame));
    }
    const double ma = std::accumulate(ra.begin(), ra.end(), 0.0) / ra.size();
    const double mb = std::accumulate(rb.begin(), rb.end(), 0.0) / rb.size();
    double cov = 0, va = 0, vb = 0;
    for (size_t i = 0; i < ra.size(); ++i) {
        cov += (ra[i] - ma) * (rb[i] - mb);
        va += (ra[i] - ma) * (ra[i] - ma);
        vb += (rb[i] - mb) * (rb[i] - mb);
    }
    return cov / std::sqrt(va * vb);
}

// YM2612 channel 1 (port 0) as one audible operator: algorithm 7, slot 1 at
// full level, MUL 1, the other slots silent. `decay_rate` and `sustain_level`
// shape slot 1's envelope.
VgmBuilder& OpnPatch(VgmBuilder& vgm, int decay_rate, int sustain_level) {
    vgm.Ym2612(0, 0x22, 0x00).Ym2612(0, 0x27, 0x00).Ym2612(0, 0x2B, 0x00);
    vgm.Ym2612(0, 0xB0, 0x07).Ym2612(0, 0xB4, 0xC0);
    for (uint8_t slot : {0x00, 0x04, 0x08, 0x0C}) {
        const bool audible = slot == 0x00;
        vgm.Ym2612(0, 0x30 + slot, 0x01);
        vgm.Ym2612(0, 0x40 + slot, audible ? 0x00 : 0x7F);
        vgm.Ym2612(0, 0x50 + slot, 0x1F);
        vgm.Ym2612(0, 0x60 + slot, audible ? decay_rate : 0);
        vgm.Ym2612(0, 0x70 + slot, 0);
        vgm.Ym2612(0, 0x80 + slot, audible ? (sustain_level << 4 | 0x0F) : 0x0F);
    }
    return vgm;
}

// fnote = F x 2^(B-1) x (clock / 144) / 2^20, solved for F in block 4.
VgmBuilder& OpnNote(VgmBuilder& vgm, double hz) {
    const double output_rate = VgmBuilder::kYm2612Hz / 144.0;
    const int fnum = static_cast<int>(std::lround(hz * (1 << 20) / (8.0 * output_rate)));
    vgm.Ym2612(0, 0xA4, static_cast<uint8_t>(4 << 3 | fnum >> 8));
    vgm.Ym2612(0, 0xA0, static_cast<uint8_t>(fnum & 0xFF));
    return vgm.Ym2612(0, 0x28, 0xF0);
}

struct Fixture {
    const char* name;
    std::vector<uint8_t> vgm;
    std::vector<double> notes_hz;
    uint32_t note_samples;
    uint32_t gap_samples;
    bool decays = false;
};

Fixture SnScale() {
    VgmBuilder vgm;
    vgm.Clock(0x0C, VgmBuilder::kSn76489Hz);
    vgm.Sn76489(0xBF).Sn76489(0xDF).Sn76489(0xFF);
    for (double hz : kScaleHz) {
        vgm.SnTone(0, hz, 2).Wait(kNoteSamples);
        vgm.Sn76489(0x9F).Wait(kGapSamples);
    }
    return {"SN76489 scale",
            vgm.Build(),
            {std::begin(kScaleHz), std::end(kScaleHz)},
            kNoteSamples,
            kGapSamples};
}

Fixture OpnScale() {
    VgmBuilder vgm;
    vgm.Clock(0x2C, VgmBuilder::kYm2612Hz);
    OpnPatch(vgm, 0, 0);
    for (double hz : kScaleHz) {
        OpnNote(vgm, hz).Wait(kNoteSamples);
        vgm.Ym2612(0, 0x28, 0x00).Wait(kGapSamples);
    }
    return {"YM2612 scale",
            vgm.Build(),
            {std::begin(kScaleHz), std::end(kScaleHz)},
            kNoteSamples,
            kGapSamples};
}

// Three long notes that decay (decay rate 8 down to 45 dB), so that the
// envelope comparison sees the decay's slope, not just notes and gaps.
Fixture OpnDecay() {
    VgmBuilder vgm;
    vgm.Clock(0x2C, VgmBuilder::kYm2612Hz);
    OpnPatch(vgm, 8, 15);
    const std::vector<double> notes = {220.0, 330.0, 440.0};
    for (double hz : notes) {
        OpnNote(vgm, hz).Wait(kRate);
        vgm.Ym2612(0, 0x28, 0x00).Wait(kGapSamples);
    }
    return {"YM2612 decaying patch",      vgm.Build(), notes,
            static_cast<uint32_t>(kRate), kGapSamples, true};
}

TEST(LibgmeComparisonTest, SameNotesAndEnvelopesOnEachFixture) {
    for (const Fixture& fixture : {SnScale(), OpnScale(), OpnDecay()}) {
        SCOPED_TRACE(fixture.name);
        const int32_t frames = static_cast<int32_t>(fixture.notes_hz.size() *
                                                    (fixture.note_samples + fixture.gap_samples));
        const Rendering theirs = RenderWithLibgme(fixture.vgm, frames);
        const Rendering ours = RenderWithOwnCores(fixture.vgm, frames);
        ASSERT_EQ(theirs.mono.size(), static_cast<size_t>(frames));
        ASSERT_EQ(ours.mono.size(), static_cast<size_t>(frames));
        double worst_percent = 0;
        for (size_t n = 0; n < fixture.notes_hz.size(); ++n) {
            // The steady part: past the attack, before the key-off.
            const size_t start = n * (fixture.note_samples + fixture.gap_samples);
            const size_t first = start + kRate / 40,
                         last = start + fixture.note_samples - kRate / 40;
            const double their_hz = PitchHz(theirs.mono, first, last);
            const double our_hz = PitchHz(ours.mono, first, last);
            ASSERT_GT(their_hz, 0) << "note " << n;
            const double percent = 100.0 * std::abs(our_hz - their_hz) / their_hz;
            EXPECT_LT(percent, 0.5)
                << "note " << n << ": ours " << our_hz << " Hz, libgme " << their_hz << " Hz";
            worst_percent = std::max(worst_percent, percent);
        }
        if (fixture.decays) {
            // Else the envelope comparison would show nothing of the decay.
            EXPECT_LT(Rms(theirs.mono, fixture.note_samples - kRate / 20, fixture.note_samples),
                      Rms(theirs.mono, kRate / 20, kRate / 10) / 2);
        }
        const double correlation = EnvelopeCorrelation(theirs.mono, ours.mono);
        EXPECT_GE(correlation, 0.95);
        std::printf("%s: worst pitch difference %.4f %%, envelope correlation %.4f\n", fixture.name,
                    worst_percent, correlation);
    }
}

}  // namespace
