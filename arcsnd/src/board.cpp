// SPDX-License-Identifier: GPL-3.0-or-later
#include "board.h"

namespace arcsnd {

void Board::SetVoiceMuted(int32_t voice, bool muted) {
    if (voice < 0 || voice >= VoiceCount() || voice >= 64) return;
    const uint64_t bit = uint64_t{1} << voice;
    muted_voices_ = muted ? (muted_voices_ | bit) : (muted_voices_ & ~bit);
}

Board::RenderTarget Board::TargetOf(int32_t voice, float* left, float* right, int32_t frames) {
    if (voice < 0 || voice >= 64 || !((muted_voices_ >> voice) & 1u)) return {left, right};
    discarded_left_.assign(static_cast<size_t>(frames), 0.0f);
    discarded_right_.assign(static_cast<size_t>(frames), 0.0f);
    return {discarded_left_.data(), discarded_right_.data()};
}

std::unique_ptr<Board> MakeBoard(SynthKind kind, int32_t sample_rate, const SampleBank* samples) {
    switch (kind) {
        case SynthKind::Psg:
            return MakePsgBoard(sample_rate);
        case SynthKind::Fm:
            return MakeFmBoard(sample_rate);
        case SynthKind::Pcm:
            return MakePcmBoard(sample_rate, samples);
    }
    return MakePsgBoard(sample_rate);
}

}  // namespace arcsnd
