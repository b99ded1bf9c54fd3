// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/own_vgm_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vgm/vgm_file.h"
#include "vgm/vgm_player.h"

namespace arcsnd {
namespace {

int32_t VgmSamplesToMs(uint32_t samples) {
    return static_cast<int32_t>(int64_t{samples} * 1000 / kVgmSampleRate);
}

class OwnVgmSource : public SongSource {
public:
    OwnVgmSource(std::shared_ptr<const vgm::VgmFile> file, const VgmHeader& header,
                 int32_t sample_rate)
        : file_(file), header_(header), sample_rate_(sample_rate), player_(file, sample_rate) {}

    // A VGM holds one song.
    int32_t TrackCount() const override { return 1; }

    bool StartTrack(int32_t track, std::string* error) override {
        if (track != 0) {
            if (error) *error = "a VGM holds one track";
            return false;
        }
        player_.Restart();
        return true;
    }

    void Render(int16_t* frames, int32_t count) override {
        left_.assign(static_cast<size_t>(count), 0.0f);
        right_.assign(static_cast<size_t>(count), 0.0f);
        player_.Render(left_.data(), right_.data(), count);
        for (int32_t i = 0; i < count; ++i) {
            frames[2 * i] = ToSample(left_[static_cast<size_t>(i)]);
            frames[2 * i + 1] = ToSample(right_[static_cast<size_t>(i)]);
        }
    }

    TrackTags Tags(int32_t /*track*/) const override {
        TrackTags tags;
        if (file_->tags) {
            tags.title = file_->tags->track_name;
            tags.game = file_->tags->game_name;
            tags.author = file_->tags->author;
            tags.copyright = file_->tags->release_date;
            tags.system = file_->tags->system_name;
        }
        // As libgme reports a VGM's times: a fixed length only without a loop.
        if (header_.Loops()) {
            tags.times.intro_ms = VgmSamplesToMs(
                header_.total_samples - std::min(header_.total_samples, header_.loop_samples));
            tags.times.loop_ms = VgmSamplesToMs(header_.loop_samples);
        } else if (header_.total_samples > 0) {
            tags.times.length_ms = VgmSamplesToMs(header_.total_samples);
        }
        tags.end_frame = TrackEndFrame(MusicFormat::Vgm, header_, tags.times, sample_rate_);
        return tags;
    }

    int32_t VoiceCount() const override { return player_.VoiceCount(); }
    std::string VoiceName(int32_t voice) const override { return player_.VoiceName(voice); }
    void SetVoiceMuted(int32_t voice, bool muted) override { player_.SetVoiceMuted(voice, muted); }

private:
    // The cores mix into -1..1, full scale as libgme's 16-bit samples.
    static int16_t ToSample(float value) {
        const float scaled = std::round(value * 32767.0f);
        return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    }

    std::shared_ptr<const vgm::VgmFile> file_;
    VgmHeader header_;
    int32_t sample_rate_;
    vgm::VgmPlayer player_;
    std::vector<float> left_;
    std::vector<float> right_;
};

}  // namespace

std::unique_ptr<SongSource> OpenOwnVgmSource(std::span<const uint8_t> bytes,
                                             const VgmHeader& header, int32_t sample_rate,
                                             std::string* error) {
    std::string parse_error;
    std::optional<vgm::VgmFile> file =
        vgm::ParseVgmFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), parse_error);
    if (!file) {
        if (error) *error = parse_error;
        return nullptr;
    }
    auto shared = std::make_shared<const vgm::VgmFile>(std::move(*file));
    return std::make_unique<OwnVgmSource>(std::move(shared), header, sample_rate);
}

}  // namespace arcsnd
