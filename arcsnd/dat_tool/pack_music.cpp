// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack_music.h"

#include "m3u_titles.h"
#include "tag_text.h"

#include "pack/gd3_tags.h"
#include "pack/gzip_inflate.h"
#include "pack/music_format.h"
#include "pack/pack_board.h"
#include "pack/playlist_order.h"
#include "pack/song_source.h"
#include "pack/vgm_header.h"

#include <memory>
#include <unordered_map>

namespace {

// The rate only scales libgme's lengths; they come back in milliseconds.
constexpr int kSampleRateHz = 44100;
constexpr uint64_t kLargestPlaylistBytes = 1 << 20;

// One music file of the pack, opened once however many playlist lines name it.
struct OpenedFile {
    std::vector<uint8_t> bytes;                  // unpacked
    std::unique_ptr<arcsnd::SongSource> source;  // null when the file cannot be played
    std::optional<arcsnd::Gd3Tags> gd3;
    int track_count = 0;
};

// A looping song plays its intro and the loop twice; one that ends, its length.
int32_t PlayTimeMs(const arcsnd::TrackTimes& times) {
    if (times.loop_ms > 0) return std::max(times.intro_ms, 0) + 2 * times.loop_ms;
    return std::max(times.length_ms, 0);
}

std::string StemOf(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    return std::string(path.substr(0, path.rfind('.')));
}

class PackMusicReader {
public:
    PackMusicReader(const PackZip& zip, const std::string& zip_label, std::vector<SkipNote>& notes)
        : zip_(zip), zip_label_(zip_label), notes_(notes) {
        for (const PackZip::Entry& entry : zip_.Entries()) entries_[entry.name] = &entry;
    }

    PackMusic Read() {
        std::vector<std::string> names;
        for (const PackZip::Entry& entry : zip_.Entries()) names.push_back(entry.name);
        const std::optional<std::string> playlist_name = arcsnd::FindPlaylistFile(names);
        std::optional<std::string> playlist = ReadPlaylist(playlist_name);
        for (const std::string& name : names) {
            if (!arcsnd::MusicFormatFromFileName(name) && name != playlist_name) {
                Note(name, "not music (kept in the DAT)");
            }
        }
        const std::vector<arcsnd::PlaylistEntry> order = arcsnd::PlaylistOrder(
            names, playlist ? std::optional<std::string_view>(*playlist) : std::nullopt);
        m3u_infos_ = SongInfosOf(order);
        for (const arcsnd::PlaylistEntry& entry : order) AddSongs(entry);
        const arcsnd::PackBoardText board = arcsnd::DescribePackBoard(board_files_);
        music_.system = board.system;
        music_.hardware = board.hardware;
        return std::move(music_);
    }

private:
    void Note(const std::string& file, std::string reason) {
        notes_.push_back({zip_label_ + ": " + file, std::move(reason)});
    }

    std::optional<std::string> ReadPlaylist(const std::optional<std::string>& name) {
        if (!name) return std::nullopt;
        std::string error;
        const auto bytes = zip_.Read(*entries_.at(*name), kLargestPlaylistBytes, &error);
        if (!bytes) {
            Note(*name, "playlist not read, songs in file-name order: " + error);
            return std::nullopt;
        }
        return std::string(bytes->begin(), bytes->end());
    }

    OpenedFile& Open(const std::string& name) {
        const auto cached = opened_.find(name);
        if (cached != opened_.end()) return cached->second;
        OpenedFile& file = opened_[name];
        std::string error;
        std::optional<std::vector<uint8_t>> bytes =
            zip_.Read(*entries_.at(name), arcsnd::kMaxInflatedBytes, &error);
        if (!bytes) {
            Note(name, error);
            return file;
        }
        // Unpacked once here, for libgme, the tags and the board text alike.
        std::optional<std::vector<uint8_t>> unpacked = arcsnd::InflateIfGzip(*bytes, &error);
        if (!unpacked) {
            Note(name, "damaged: " + error);
            return file;
        }
        file.bytes = std::move(*unpacked);
        const arcsnd::MusicFormat format = *arcsnd::MusicFormatFromFileName(name);
        // The engine opens files the same way, so what it cannot play is left
        // out here too and the song numbers agree.
        file.source = arcsnd::OpenSongSource(format, file.bytes, kSampleRateHz, &error);
        if (!file.source) {
            Note(name, "cannot be played: " + error);
            return file;
        }
        file.track_count = file.source->TrackCount();
        if (format == arcsnd::MusicFormat::Vgm) {
            if (const auto header = arcsnd::ReadVgmHeader(file.bytes, &error)) {
                file.gd3 = arcsnd::ReadGd3Tags(file.bytes, *header, &error);
            }
        }
        board_files_.push_back({name, file.bytes});
        return file;
    }

    void AddSongs(const arcsnd::PlaylistEntry& entry) {
        OpenedFile& file = Open(entry.file_name);
        if (!file.source) return;
        if (entry.track) {
            if (*entry.track >= file.track_count) {
                Note(entry.file_name, "the playlist names track " +
                                          std::to_string(*entry.track + 1) + " of " +
                                          std::to_string(file.track_count));
                return;
            }
            AddSong(entry.file_name, file, *entry.track);
            return;
        }
        for (int track = 0; track < file.track_count; ++track)
            AddSong(entry.file_name, file, track);
    }

    void AddSong(const std::string& name, const OpenedFile& file, int track) {
        const arcsnd::TrackTags tags = file.source->Tags(track);
        PackSong song;
        song.play_time_ms = PlayTimeMs(tags.times);
        const auto listed = m3u_infos_.find({LowerBaseName(name), track});
        if (file.gd3) {
            song.title = CleanTagText(file.gd3->title_en);
            song.title_japanese = CleanTagText(file.gd3->title_jp);
            TakeGameTags(file.gd3->game_en, file.gd3->game_jp, file.gd3->date);
        } else {
            song.title = CleanTagText(tags.title);
            TakeGameTags(tags.game, "", tags.copyright);
        }
        if (listed != m3u_infos_.end()) {
            if (song.title.empty()) song.title = CleanTagText(listed->second.title);
            if (song.play_time_ms == 0) song.play_time_ms = listed->second.play_time_ms;
        }
        if (song.title.empty()) {
            song.title = file.track_count > 1 ? "Track " + std::to_string(track + 1) : StemOf(name);
        }
        music_.songs.push_back(std::move(song));
    }

    // The game's tags come from its first song that has them.
    void TakeGameTags(std::string_view game, std::string_view game_japanese,
                      std::string_view date_or_copyright) {
        if (music_.description.empty()) music_.description = CleanTagText(game);
        if (music_.description_japanese.empty()) {
            music_.description_japanese = CleanTagText(game_japanese);
        }
        const std::string text = CleanTagText(date_or_copyright);
        if (music_.year.empty()) music_.year = YearIn(text);
        if (music_.maker.empty()) music_.maker = MakerIn(text);
    }

    const PackZip& zip_;
    const std::string& zip_label_;
    std::vector<SkipNote>& notes_;
    std::unordered_map<std::string, const PackZip::Entry*> entries_;
    std::unordered_map<std::string, OpenedFile> opened_;
    std::vector<arcsnd::PackMusicFile> board_files_;  // the playable files, in song order
    M3uSongInfos m3u_infos_;
    PackMusic music_;
};

}  // namespace

PackMusic ReadPackMusic(const PackZip& zip, const std::string& zip_label,
                        std::vector<SkipNote>& notes) {
    return PackMusicReader(zip, zip_label, notes).Read();
}
