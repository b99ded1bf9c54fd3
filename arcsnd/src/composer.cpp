// SPDX-License-Identifier: GPL-3.0-or-later
#include "composer.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "rng.h"
#include "sequence_code.h"

namespace arcsnd {

namespace {

constexpr std::array<std::array<int32_t, 7>, 3> kScales = {{
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 2, 3, 5, 7, 8, 10},  // natural minor
    {0, 2, 3, 5, 7, 9, 10},  // dorian
}};

// Scale degrees of the chord roots, one chord per bar.
constexpr std::array<std::array<int32_t, 4>, 8> kProgressions = {{
    {0, 4, 5, 3},
    {0, 5, 3, 4},
    {5, 3, 0, 4},
    {0, 3, 4, 4},
    {0, 6, 5, 4},
    {0, 3, 0, 4},
    {0, 5, 1, 4},
    {3, 4, 2, 5},
}};

// Note lengths of a bar in sixteenths; each sums to 16.
const std::vector<std::vector<int32_t>> kRhythms = {
    {4, 4, 4, 4},       {4, 2, 2, 4, 4}, {2, 2, 2, 2, 4, 4},    {6, 2, 4, 4},
    {3, 3, 2, 4, 4},    {8, 4, 4},       {2, 2, 4, 2, 2, 4},    {4, 4, 8},
    {3, 3, 2, 3, 3, 2}, {12, 4},         {2, 2, 2, 2, 2, 2, 4},
};

const std::vector<std::vector<int32_t>> kBassRhythms = {
    {2, 2, 2, 2, 2, 2, 2, 2},
    {4, 4, 4, 4},
    {3, 3, 2, 4, 4},
    {2, 2, 2, 2, 4, 4},
};
// Offsets of the bass notes from the chord root, in scale degrees; 7 is the octave.
const std::vector<std::vector<int32_t>> kBassSteps = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 7, 0, 4},
    {0, 0, 4, 0, 7},
    {0, 0, 4, 4, 7, 4},
};

class Harmony {
public:
    Harmony(int32_t root, int32_t scale) : root_(root), scale_(kScales[scale]) {}
    // Pitch of scale degree `degree` above the root (negative degrees go down).
    int32_t Pitch(int32_t degree) const {
        int32_t octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        int32_t step = degree - octave * 7;
        return root_ + octave * 12 + scale_[step];
    }

private:
    int32_t root_;
    std::array<int32_t, 7> scale_;
};

// One track's code, written bar by bar; repeated bars become repeat commands.
class TrackWriter {
public:
    void Setup(uint8_t instrument, uint8_t volume, uint8_t pan, uint8_t gate) {
        head_ = {seq::kInstrument, instrument, seq::kVolume, volume,
                 seq::kPan,        pan,        seq::kGate,   gate};
    }
    void Note(int32_t pitch, int32_t length) {
        bar_.push_back(static_cast<uint8_t>(std::clamp(pitch, 12, 119)));
        bar_.push_back(static_cast<uint8_t>(length));
    }
    void Rest(int32_t length) {
        if (!bar_.empty() && bar_[bar_.size() - 2] == seq::kRest && bar_.back() + length <= 255) {
            bar_.back() = static_cast<uint8_t>(bar_.back() + length);
            return;
        }
        bar_.push_back(seq::kRest);
        bar_.push_back(static_cast<uint8_t>(length));
    }
    void EndBar() { bars_.push_back(std::move(bar_)), bar_.clear(); }

    std::vector<uint8_t> Finish(bool loops) const {
        std::vector<uint8_t> code = head_;
        if (loops) code.push_back(seq::kSegno);
        for (size_t i = 0; i < bars_.size();) {
            size_t run = 1;
            while (i + run < bars_.size() && run < 255 && bars_[i + run] == bars_[i]) ++run;
            if (run > 1) {
                code.push_back(seq::kRepeat);
                code.push_back(static_cast<uint8_t>(run));
            }
            code.insert(code.end(), bars_[i].begin(), bars_[i].end());
            if (run > 1) code.push_back(seq::kRepeatEnd);
            i += run;
        }
        code.push_back(seq::kEnd);
        return code;
    }

private:
    std::vector<uint8_t> head_;
    std::vector<uint8_t> bar_;
    std::vector<std::vector<uint8_t>> bars_;
};

struct Voices {
    int32_t lead, harmony, harmony2, bass, arp, drums, hats;  // -1: not used
};

Voices VoicesOf(SynthKind kind) {
    switch (kind) {
        case SynthKind::Psg:
            return {0, 1, -1, 3, 2, 4, -1};
        case SynthKind::Fm:
            return {0, 1, 2, 3, 4, 6, -1};
        case SynthKind::Pcm:
            return {0, 1, 2, 3, 6, 4, 5};
    }
    return {0, 1, -1, 3, 2, 4, -1};
}

int32_t NearestChordTone(int32_t degree, int32_t chord_root, Rng& rng) {
    int32_t best = degree;
    int32_t best_distance = 100;
    for (int32_t octave = -1; octave <= 2; ++octave) {
        for (int32_t tone : {0, 2, 4}) {
            int32_t candidate = chord_root + tone + octave * 7;
            int32_t distance = std::abs(candidate - degree) * 2 + rng.Below(3);
            if (candidate >= -3 && candidate <= 10 && distance < best_distance) {
                best = candidate;
                best_distance = distance;
            }
        }
    }
    return best;
}

void WriteMelodyBar(TrackWriter& lead, TrackWriter* counter, const Harmony& melody,
                    const std::vector<int32_t>& rhythm, int32_t chord_root, int32_t& degree,
                    Rng& rng) {
    int32_t step = 0;
    for (int32_t length : rhythm) {
        bool strong = step == 0 || step == 8;
        if (!strong && rng.Chance(10)) {
            lead.Rest(length);
            if (counter) counter->Rest(length);
            step += length;
            continue;
        }
        if (strong) {
            degree = NearestChordTone(degree, chord_root, rng);
        } else {
            static constexpr int32_t kMoves[] = {-2, -1, -1, 1, 1, 2, 0};
            degree = std::clamp(degree + kMoves[rng.Below(7)], -3, 10);
        }
        lead.Note(melody.Pitch(degree), length);
        if (counter) counter->Note(melody.Pitch(degree - 2), length);
        step += length;
    }
}

void WriteDrumBar(TrackWriter& drums, TrackWriter* hats, int32_t style, bool fill, bool last) {
    if (last) {
        drums.Note(kCrash, 16);
        if (hats) hats->Rest(16);
        return;
    }
    for (int32_t step = 0; step < 16; step += 2) {
        bool kick =
            step == 0 || step == 8 || (style == 1 && step == 10) || (style == 2 && step == 6);
        bool snare = step == 4 || step == 12;
        if (fill && step >= 12) {
            drums.Note(kSnare, 1);
            drums.Note(kSnare, 1);
        } else if (kick) {
            drums.Note(kKick, 2);
        } else if (snare) {
            drums.Note(kSnare, 2);
        } else if (hats) {
            drums.Rest(2);
        } else {
            drums.Note(step == 14 ? kOpenHat : kClosedHat, 2);
        }
        if (hats) hats->Note(step == 14 && style != 0 ? kOpenHat : kClosedHat, 2);
    }
}

}  // namespace

size_t ComposedSong::ByteSize() const {
    size_t size = 12 + 8 * tracks.size();
    for (const ComposedTrack& track : tracks) size += track.code.size();
    return size;
}

std::vector<Instrument> ComposeInstruments(uint64_t game_seed, SynthKind kind) {
    Rng rng(MixHash(game_seed, 0x1A57));
    std::vector<Instrument> table(kComposedInstrumentCount);
    Instrument& lead = table[kLeadInstrument];
    Instrument& pad = table[kPadInstrument];
    Instrument& bass = table[kBassInstrument];
    Instrument& arp = table[kArpInstrument];
    Instrument& kit = table[kKitInstrument];
    kit.flags = Instrument::kKitFlag;
    kit.release = 2;
    lead.vibrato_depth = static_cast<uint8_t>(rng.Between(6, 20));
    lead.vibrato_rate = static_cast<uint8_t>(rng.Between(45, 65));
    switch (kind) {
        case SynthKind::Psg:
            lead = {static_cast<uint8_t>(rng.Between(1, 2)),
                    0,
                    0,
                    0,
                    1,
                    15,
                    90,
                    8,
                    lead.vibrato_depth,
                    lead.vibrato_rate,
                    0,
                    100};
            pad = {1, 0, 0, 0, 1, 20, 70, 8, 0, 50, 0, 80};
            bass = {2, 0, 0, 0, 1, 6, 110, 4, 0, 50, 0, 110};
            arp = {static_cast<uint8_t>(rng.Between(0, 1)), 0, 0, 0, 1, 8, 30, 4, 0, 50, 0, 70};
            break;
        case SynthKind::Fm:
            lead = {2,
                    2,
                    static_cast<uint8_t>(rng.Between(30, 60)),
                    static_cast<uint8_t>(rng.Between(0, 4)),
                    2,
                    30,
                    80,
                    15,
                    lead.vibrato_depth,
                    lead.vibrato_rate,
                    0,
                    100};
            pad = {2, 2, static_cast<uint8_t>(rng.Between(10, 25)), 1, 60, 40, 90, 40, 4, 40,
                   0, 70};
            bass = {2, 2,  static_cast<uint8_t>(rng.Between(50, 90)), 2, 1, 20, 60, 6, 0, 50,
                    0, 110};
            arp = {static_cast<uint8_t>(rng.Between(5, 9)), 2, 40, 0, 1, 60, 0, 30, 0, 50, 0, 70};
            break;
        case SynthKind::Pcm:
            lead = {5, 60, 0, 0, 1, 25, 100, 15, lead.vibrato_depth, lead.vibrato_rate, 0, 100};
            pad = {6, 60, 0, 0, 40, 50, 110, 40, 0, 50, 0, 70};
            bass = {7, 36, 0, 0, 1, 15, 100, 6, 0, 50, 0, 110};
            arp = {8, 72, 0, 0, 1, 80, 0, 30, 0, 50, 0, 70};
            break;
    }
    return table;
}

ComposedSong ComposeSong(uint64_t game_seed, SynthKind kind, const SongPlan& plan, int32_t bars) {
    Rng rng(MixHash(game_seed, static_cast<uint64_t>(plan.number) + 1));
    ComposedSong song;
    song.number = plan.number;
    song.loops = !plan.ends;
    song.ticks_per_16th = plan.ends ? rng.Between(16, 24) : rng.Between(20, 32);
    song.level = plan.quiet ? 30 : rng.Between(100, 120);
    bars = std::max(1, bars);
    song.length_ticks = bars * 16 * song.ticks_per_16th;

    const int32_t scale = rng.Below(100) < 55 ? 0 : 1 + rng.Below(2);
    const int32_t root = 48 + rng.Below(12);
    const Harmony melody(root + 12, scale);
    const Harmony chords(root, scale);
    const Harmony low(root - 12, scale);
    const auto& progression = kProgressions[rng.Below(static_cast<int32_t>(kProgressions.size()))];
    const int32_t motif[4] = {rng.Below(static_cast<int32_t>(kRhythms.size())),
                              rng.Below(static_cast<int32_t>(kRhythms.size())),
                              rng.Below(static_cast<int32_t>(kRhythms.size())),
                              rng.Below(static_cast<int32_t>(kRhythms.size()))};
    const int32_t bass_style = rng.Below(static_cast<int32_t>(kBassRhythms.size()));
    const int32_t drum_style = rng.Below(3);
    const bool arp_sixteenths = rng.Chance(50);
    const Voices voices = VoicesOf(kind);

    TrackWriter lead, harmony, harmony2, bass, arp, drums, hats;
    lead.Setup(kLeadInstrument, 110, 60, 85);
    harmony.Setup(kPadInstrument, kind == SynthKind::Psg ? 70 : 60, 24, 92);
    harmony2.Setup(kPadInstrument, 60, 104, 92);
    bass.Setup(kBassInstrument, 105, 64, 80);
    arp.Setup(kArpInstrument, 64, kind == SynthKind::Pcm ? 40 : 100, 60);
    drums.Setup(kKitInstrument, 90, 64, 50);
    hats.Setup(kKitInstrument, 60, 84, 50);

    int32_t degree = 0;
    for (int32_t bar = 0; bar < bars; ++bar) {
        const bool last = plan.ends && bar == bars - 1;
        int32_t chord = progression[bar % 4];
        if (plan.ends && bar == bars - 2) chord = 4;
        if (last) chord = 0;

        // Melody and, on the PSG board, a counter line a third below.
        TrackWriter* counter = kind == SynthKind::Psg ? &harmony : nullptr;
        if (last) {
            lead.Note(melody.Pitch(rng.Chance(50) ? 0 : 7), 16);
            if (counter) counter->Note(melody.Pitch(4), 16);
        } else {
            int32_t phrase_bar = bar % 4;
            int32_t rhythm = motif[phrase_bar == 3 ? 1 : phrase_bar];
            WriteMelodyBar(lead, counter, melody, kRhythms[rhythm], chord, degree, rng);
        }

        // Held chord tones on the FM and PCM boards.
        if (kind != SynthKind::Psg) {
            harmony.Note(chords.Pitch(chord + 2), 16);
            harmony2.Note(chords.Pitch(chord + 4), 16);
        }

        // Bass on the chord root.
        if (last) {
            bass.Note(low.Pitch(chord), 16);
        } else {
            const auto& lengths = kBassRhythms[bass_style];
            const auto& steps = kBassSteps[bass_style];
            for (size_t i = 0; i < lengths.size(); ++i) {
                bass.Note(low.Pitch(chord + steps[i]), lengths[i]);
            }
        }

        // Arpeggio over the chord.
        if (last) {
            arp.Rest(16);
        } else {
            int32_t step_length = arp_sixteenths ? 1 : 2;
            static constexpr int32_t kArpTones[] = {0, 2, 4, 7};
            for (int32_t i = 0; i < 16 / step_length; ++i) {
                arp.Note(melody.Pitch(chord + kArpTones[i % 4]), step_length);
            }
        }

        WriteDrumBar(drums, voices.hats >= 0 ? &hats : nullptr, drum_style, bar % 4 == 3, last);
        for (TrackWriter* track : {&lead, &harmony, &harmony2, &bass, &arp, &drums, &hats}) {
            track->EndBar();
        }
    }

    auto add = [&](int32_t voice, const TrackWriter& track) {
        if (voice >= 0) song.tracks.push_back({voice, track.Finish(song.loops)});
    };
    add(voices.lead, lead);
    add(voices.harmony, harmony);
    add(voices.harmony2, harmony2);
    add(voices.bass, bass);
    add(voices.arp, arp);
    add(voices.drums, drums);
    add(voices.hats, hats);
    return song;
}

}  // namespace arcsnd
