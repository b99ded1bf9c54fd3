// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack_player.h"

#include <cstdio>
#include <map>
#include <string_view>

#include "pack/gzip_inflate.h"
#include "pack/music_format.h"
#include "pack/pack_songs.h"
#include "pack/playlist_order.h"

namespace arcsnd {
namespace {

bool IsPlaylist(std::string_view name) {
    return name.size() > 4 &&
           (name.substr(name.size() - 4) == ".m3u" || name.substr(name.size() - 4) == ".M3U");
}

void LeaveOut(const std::string& set_name, const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "arcsnd: %s: %s left out: %s\n", set_name.c_str(), file.c_str(),
                 reason.c_str());
}

}  // namespace

bool PackFileNeededForPlay(const std::string& file_name) {
    return MusicFormatFromFileName(file_name).has_value() || IsPlaylist(file_name);
}

std::unique_ptr<PackPlayer> PackPlayer::Open(const Catalogue& catalogue, int32_t game,
                                             const std::vector<std::vector<uint8_t>>& files,
                                             int32_t sample_rate, std::string& error) {
    const GameSpec& spec = catalogue.Game(game);
    std::vector<std::string> names;
    std::map<std::string, int32_t> image_of_name;
    for (int32_t j = 0; j < spec.image_count; ++j) {
        names.push_back(catalogue.Image(game, j).name);
        image_of_name.emplace(names.back(), j);
    }
    std::optional<std::string> m3u_text;
    if (const auto m3u = FindPlaylistFile(names)) {
        const std::vector<uint8_t>& bytes = files[image_of_name[*m3u]];
        m3u_text.emplace(bytes.begin(), bytes.end());
    }

    auto player = std::unique_ptr<PackPlayer>(new PackPlayer);
    player->sample_rate_ = sample_rate;
    std::map<std::string, int32_t> file_index;
    const PackSongList list = ListPackSongs(
        names, m3u_text,
        [&](const std::string& name, std::string* reason) -> std::optional<int32_t> {
            const auto added = player->AddFile(name, files[image_of_name[name]], reason);
            if (!added) return std::nullopt;
            file_index[name] = added->first;
            return added->second;
        });
    for (const LeftOutFile& file : list.left_out) {
        LeaveOut(spec.set_name, file.file_name, file.reason);
    }
    for (const PackSong& song : list.songs) {
        player->songs_.push_back({file_index[song.file_name], song.track});
    }
    if (player->songs_.empty()) {
        error = "no playable music file";
        return nullptr;
    }
    return player;
}

std::optional<std::pair<int32_t, int32_t>> PackPlayer::AddFile(const std::string& file_name,
                                                               const std::vector<uint8_t>& stored,
                                                               std::string* reason) {
    const MusicFormat format = *MusicFormatFromFileName(file_name);
    // Unpacked once here, so that a song start only opens the file.
    std::optional<std::vector<uint8_t>> bytes = InflateIfGzip(stored, reason);
    std::unique_ptr<SongSource> source =
        bytes ? OpenSongSource(format, *bytes, sample_rate_, reason) : nullptr;
    if (!source) return std::nullopt;
    files_.push_back({format, std::move(*bytes)});
    return std::make_pair(static_cast<int32_t>(files_.size()) - 1, source->TrackCount());
}

SongSource* PackPlayer::OpenFile(int32_t file) {
    if (open_file_ != file) {
        open_source_.reset();
        open_file_ = -1;
        std::string error;
        open_source_ =
            OpenSongSource(files_[file].format, files_[file].bytes, sample_rate_, &error);
        if (!open_source_) {
            std::fprintf(stderr, "arcsnd: a music file cannot be opened again: %s\n",
                         error.c_str());
            return nullptr;
        }
        open_file_ = file;
        for (size_t voice = 0; voice < muted_voices_.size(); ++voice) {
            if (muted_voices_[voice])
                open_source_->SetVoiceMuted(static_cast<int32_t>(voice), true);
        }
    }
    return open_source_.get();
}

std::unique_ptr<PackPlayer> PackPlayer::Copy() const {
    auto copy = std::unique_ptr<PackPlayer>(new PackPlayer);
    copy->files_ = files_;
    copy->songs_ = songs_;
    copy->sample_rate_ = sample_rate_;
    return copy;
}

void PackPlayer::OpenFileOfSong(int32_t song) {
    if (song >= 1 && song <= SongCount()) OpenFile(songs_[song - 1].file);
}

int32_t PackPlayer::VoiceCount() const { return open_source_ ? open_source_->VoiceCount() : 0; }

std::string PackPlayer::VoiceName(int32_t voice) const {
    return open_source_ ? open_source_->VoiceName(voice) : std::string();
}

void PackPlayer::SetVoiceMuted(int32_t voice, bool muted) {
    // Kept also beyond the open file's voices: a copy that has opened nothing
    // yet gets the engine's mutes before its first song starts.
    constexpr int32_t kMaxVoices = 64;
    if (voice < 0 || voice >= kMaxVoices) return;
    if (static_cast<size_t>(voice) >= muted_voices_.size()) muted_voices_.resize(voice + 1, false);
    muted_voices_[voice] = muted;
    if (voice < VoiceCount()) open_source_->SetVoiceMuted(voice, muted);
}

void PackPlayer::Start(int32_t song) {
    playing_ = nullptr;
    frames_played_ = 0;
    end_frame_ = 0;  // a number without a song ends at once
    if (song < 1 || song > SongCount()) return;
    const Song& chosen = songs_[song - 1];
    SongSource* opened = OpenFile(chosen.file);
    if (!opened) return;
    SongSource& source = *opened;
    std::string error;
    if (!source.StartTrack(chosen.track, &error)) {
        std::fprintf(stderr, "arcsnd: song %d cannot start: %s\n", song, error.c_str());
        return;
    }
    playing_ = &source;
    end_frame_ = source.Tags(chosen.track).end_frame;
}

void PackPlayer::Render(float* left, float* right, int32_t frames) {
    if (playing_ && (end_frame_ < 0 || frames_played_ < end_frame_)) {
        scratch_.resize(2 * static_cast<size_t>(frames));
        playing_->Render(scratch_.data(), frames);
        // The mixer takes full scale as 1.0 and gives it back as 32767, so
        // at volume 100 the samples come out as libgme made them.
        constexpr float kScale = 1.0f / 32767.0f;
        for (int32_t i = 0; i < frames; ++i) {
            left[i] += scratch_[2 * static_cast<size_t>(i)] * kScale;
            right[i] += scratch_[2 * static_cast<size_t>(i) + 1] * kScale;
        }
    }
    frames_played_ += frames;
}

}  // namespace arcsnd
