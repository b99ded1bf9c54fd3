// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue.h"
#include "pack/song_source.h"
#include "song_player.h"

// Plays a music pack: songs 1..N over its music files in the pack's order
// (its .m3u, else file names), each multi-track file giving its tracks.
namespace arcsnd {

class PackPlayer : public SongPlayer {
public:
    // `files` are the pack's files in catalogue order; files the load did not
    // read are empty. Files nothing plays are left out and named on stderr;
    // nullptr with `error` set when no song is left.
    static std::unique_ptr<PackPlayer> Open(const Catalogue& catalogue, int32_t game,
                                            const std::vector<std::vector<uint8_t>>& files,
                                            int32_t sample_rate, std::string& error);

    int32_t SongCount() const { return static_cast<int32_t>(songs_.size()); }
    // Another player of the same songs, with nothing open, for rendering
    // beside this one.
    std::unique_ptr<PackPlayer> Copy() const;
    // Opens the file of `song` without starting it, so that its voices are
    // known before the song starts.
    void OpenFileOfSong(int32_t song);

    void Start(int32_t song) override;
    void Render(float* left, float* right, int32_t frames) override;
    bool Ended() const override { return end_frame_ >= 0 && frames_played_ >= end_frame_; }
    int64_t EndFrame() const override { return end_frame_; }

    // The voices of the open file; mutes go by number and carry over to the
    // next file opened (a mute beyond the open file's voices waits for one).
    int32_t VoiceCount() const override;
    std::string VoiceName(int32_t voice) const override;
    void SetVoiceMuted(int32_t voice, bool muted) override;

private:
    PackPlayer() = default;
    // Checks that something plays the file and keeps it: {index, track
    // count}, or nullopt with `reason` set.
    std::optional<std::pair<int32_t, int32_t>> AddFile(const std::string& file_name,
                                                       const std::vector<uint8_t>& stored,
                                                       std::string* reason);
    // The file's source, opened unless it is the one open already.
    SongSource* OpenFile(int32_t file);

    struct Song {
        int32_t file = 0;
        int32_t track = 0;
    };
    // A playable file. Only the playing file's source stays open: a pack of
    // many files would otherwise hold an emulator for each.
    struct MusicFile {
        MusicFormat format = MusicFormat::Vgm;
        std::vector<uint8_t> bytes;
    };

    std::vector<MusicFile> files_;
    std::vector<Song> songs_;
    int32_t sample_rate_ = 0;
    int32_t open_file_ = -1;
    std::unique_ptr<SongSource> open_source_;
    std::vector<bool> muted_voices_;
    SongSource* playing_ = nullptr;
    int64_t frames_played_ = 0;
    int64_t end_frame_ = 0;
    std::vector<int16_t> scratch_;
};

// Which of a pack's files a load reads: the music files and the playlist.
bool PackFileNeededForPlay(const std::string& file_name);

}  // namespace arcsnd
