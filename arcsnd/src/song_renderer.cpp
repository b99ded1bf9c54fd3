// SPDX-License-Identifier: GPL-3.0-or-later
#include "song_renderer.h"

#include <algorithm>
#include <cstring>

namespace arcsnd {

namespace {

// As the pump renders: blocks of 10 ms, so that the normaliser, which works
// block by block, gives the same samples.
constexpr int32_t kBlockMs = 10;

}  // namespace

SongRenderer::SongRenderer(std::shared_ptr<const LoadedGame> game, int32_t sample_rate)
    : game_(std::move(game)),
      copy_(CopyPlayer(*game_, sample_rate)),
      sample_rate_(sample_rate),
      block_frames_(std::max(1, sample_rate * kBlockMs / 1000)) {
    left_.resize(static_cast<size_t>(block_frames_));
    right_.resize(static_cast<size_t>(block_frames_));
    block_.resize(2 * static_cast<size_t>(block_frames_));
}

void SongRenderer::ApplyMutes(const std::vector<bool>& muted_voices) {
    // A pack's copy knows its voices only once a file is open: it keeps
    // mutes beyond them for the file that opens.
    const int32_t count =
        std::max(copy_.player->VoiceCount(), static_cast<int32_t>(muted_voices.size()));
    for (int32_t voice = 0; voice < count; ++voice) {
        const bool muted = static_cast<size_t>(voice) < muted_voices.size() && muted_voices[voice];
        copy_.player->SetVoiceMuted(voice, muted);
    }
}

void SongRenderer::Restart(int32_t song) {
    copy_.player->Start(song);
    mixer_ = std::make_unique<Mixer>(sample_rate_);
    song_ = song;
    position_ = 0;
    block_used_ = 0;
    block_filled_ = 0;
}

int32_t SongRenderer::Render(int32_t song, int64_t first_frame, int16_t* frames,
                             int32_t frame_count, const RenderSettings& settings) {
    // The copy is deterministic, so skipping ahead equals starting anew.
    if (song != song_ || first_frame < position_) Restart(song);
    if (first_frame > position_) Produce(nullptr, first_frame - position_, settings);
    if (position_ < first_frame) return 0;  // the song ended before
    return static_cast<int32_t>(Produce(frames, frame_count, settings));
}

bool SongRenderer::AtEnd() const {
    const int64_t end = copy_.player->EndFrame();
    return end >= 0 && position_ >= end;
}

int64_t SongRenderer::Produce(int16_t* out, int64_t frame_count, const RenderSettings& settings) {
    int64_t written = 0;
    while (written < frame_count && !AtEnd()) {
        if (block_used_ == block_filled_) RenderBlock(settings);
        int64_t n = std::min<int64_t>(frame_count - written, block_filled_ - block_used_);
        const int64_t end = copy_.player->EndFrame();
        if (end >= 0) n = std::min(n, end - position_);
        if (out) {
            std::memcpy(out + 2 * written, block_.data() + 2 * static_cast<size_t>(block_used_),
                        static_cast<size_t>(n) * 2 * sizeof(int16_t));
        }
        written += n;
        position_ += n;
        block_used_ += static_cast<int32_t>(n);
    }
    return written;
}

void SongRenderer::RenderBlock(const RenderSettings& settings) {
    std::fill(left_.begin(), left_.end(), 0.0f);
    std::fill(right_.begin(), right_.end(), 0.0f);
    copy_.player->Render(left_.data(), right_.data(), block_frames_);
    MixSettings mix;
    mix.stereo_mix = settings.stereo_mix;
    mix.normalize = settings.normalize;
    mixer_->Process(left_.data(), right_.data(), block_frames_, mix, block_.data());
    block_used_ = 0;
    block_filled_ = block_frames_;
}

}  // namespace arcsnd
