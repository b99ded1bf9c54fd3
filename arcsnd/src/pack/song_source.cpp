// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/song_source.h"

#include <gme/gme.h>

#include <algorithm>
#include <vector>

#include "pack/ay_structure.h"
#include "pack/gzip_inflate.h"
#include "pack/own_vgm_source.h"

namespace arcsnd {
namespace {

gme_type_t LibgmeTypeOf(MusicFormat format) {
    switch (format) {
        case MusicFormat::Vgm:
            return gme_vgm_type;
        case MusicFormat::Gym:
            return gme_gym_type;
        case MusicFormat::Nsf:
            return gme_nsf_type;
        case MusicFormat::Nsfe:
            return gme_nsfe_type;
        case MusicFormat::Spc:
            return gme_spc_type;
        case MusicFormat::Gbs:
            return gme_gbs_type;
        case MusicFormat::Hes:
            return gme_hes_type;
        case MusicFormat::Kss:
            return gme_kss_type;
        case MusicFormat::Ay:
            return gme_ay_type;
        case MusicFormat::Sap:
            return gme_sap_type;
    }
    return nullptr;
}

int64_t MsToFrames(int64_t ms, int32_t sample_rate) { return ms * sample_rate / 1000; }

class LibgmeSource : public SongSource {
public:
    LibgmeSource(Music_Emu* emu, MusicFormat format, std::optional<VgmHeader> vgm,
                 int32_t sample_rate)
        : emu_(emu), format_(format), vgm_(std::move(vgm)), sample_rate_(sample_rate) {}
    ~LibgmeSource() override { gme_delete(emu_); }

    int32_t TrackCount() const override { return gme_track_count(emu_); }

    bool StartTrack(int32_t track, std::string* error) override {
        // The player owns fading and the song's end: libgme must neither fade
        // at a length it guessed nor stop at a quiet passage.
        gme_set_autoload_playback_limit(emu_, 0);
        gme_ignore_silence(emu_, 1);
        const gme_err_t failure = gme_start_track(emu_, track);
        if (failure) {
            if (error) *error = failure;
            return false;
        }
        gme_mute_voices(emu_, muted_mask_);  // a start must not bring a muted voice back
        return true;
    }

    void Render(int16_t* frames, int32_t count) override {
        // A failed play leaves silence, as after the track's end.
        if (gme_play(emu_, 2 * count, frames) != nullptr) {
            std::fill(frames, frames + 2 * static_cast<size_t>(count), int16_t{0});
        }
    }

    TrackTags Tags(int32_t track) const override {
        TrackTags tags;
        gme_info_t* info = nullptr;
        if (gme_track_info(emu_, &info, track) != nullptr || !info) return tags;
        tags.title = info->song;
        tags.game = info->game;
        tags.author = info->author;
        tags.copyright = info->copyright;
        tags.system = info->system;
        tags.times = {info->length, info->intro_length, info->loop_length};
        gme_free_info(info);
        tags.end_frame = TrackEndFrame(format_, vgm_, tags.times, sample_rate_);
        return tags;
    }

    int32_t VoiceCount() const override { return gme_voice_count(emu_); }
    std::string VoiceName(int32_t voice) const override {
        if (voice < 0 || voice >= VoiceCount()) return {};
        const char* name = gme_voice_name(emu_, voice);
        return name ? name : "";
    }
    void SetVoiceMuted(int32_t voice, bool muted) override {
        if (voice < 0 || voice >= VoiceCount() || voice >= 31) return;
        const int bit = 1 << voice;
        muted_mask_ = muted ? (muted_mask_ | bit) : (muted_mask_ & ~bit);
        gme_mute_voices(emu_, muted_mask_);
    }

private:
    Music_Emu* emu_;
    int muted_mask_ = 0;  // bit n: voice n is muted
    MusicFormat format_;
    std::optional<VgmHeader> vgm_;
    int32_t sample_rate_;
};

std::unique_ptr<SongSource> OpenWithLibgme(MusicFormat format, std::span<const uint8_t> bytes,
                                           std::optional<VgmHeader> vgm, int32_t sample_rate,
                                           std::string* error) {
    // By format, not by content: a headerless GYM is known only by its name.
    Music_Emu* emu = gme_new_emu(LibgmeTypeOf(format), sample_rate);
    if (!emu) {
        if (error) *error = "libgme has no memory for the file";
        return nullptr;
    }
    const gme_err_t failure = gme_load_data(emu, bytes.data(), static_cast<long>(bytes.size()));
    if (failure) {
        if (error) *error = failure;
        gme_delete(emu);
        return nullptr;
    }
    if (gme_track_count(emu) <= 0) {
        if (error) *error = "the file holds no track";
        gme_delete(emu);
        return nullptr;
    }
    return std::make_unique<LibgmeSource>(emu, format, std::move(vgm), sample_rate);
}

}  // namespace

int64_t TrackEndFrame(MusicFormat format, const std::optional<VgmHeader>& vgm,
                      const TrackTimes& times, int32_t sample_rate) {
    if (format == MusicFormat::Vgm) {
        if (!vgm || vgm->loop_offset != 0 || vgm->total_samples == 0) return -1;
        return static_cast<int64_t>(vgm->total_samples) * sample_rate / kVgmSampleRate;
    }
    if (times.length_ms > 0) return MsToFrames(times.length_ms, sample_rate);
    if (times.loop_ms <= 0 && times.intro_ms > 0) {
        return MsToFrames(times.intro_ms + std::max(0, times.loop_ms), sample_rate);
    }
    return -1;
}

std::unique_ptr<SongSource> OpenSongSource(MusicFormat format, std::span<const uint8_t> bytes,
                                           int32_t sample_rate, std::string* error) {
    std::optional<std::vector<uint8_t>> unpacked = InflateIfGzip(bytes, error);
    if (!unpacked) return nullptr;
    if (format == MusicFormat::Ay) {
        if (std::string fault = AyStructureFault(*unpacked); !fault.empty()) {
            if (error) *error = "damaged: " + fault;
            return nullptr;
        }
    }
    std::optional<VgmHeader> vgm;
    if (format == MusicFormat::Vgm) {
        vgm = ReadVgmHeader(*unpacked, error);
        if (!vgm) return nullptr;
        const VgmPlayability playability = DecideVgmPlayability(*vgm);
        if (playability.player == VgmPlayer::ArcSnd) {
            return OpenOwnVgmSource(*unpacked, *vgm, sample_rate, error);
        }
        if (playability.player != VgmPlayer::Libgme) {
            if (error) *error = playability.reason;
            return nullptr;
        }
    }
    return OpenWithLibgme(format, *unpacked, std::move(vgm), sample_rate, error);
}

}  // namespace arcsnd
