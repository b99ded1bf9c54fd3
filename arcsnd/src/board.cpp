#include "board.h"

namespace arcsnd {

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
