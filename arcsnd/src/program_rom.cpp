// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_rom.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "composer.h"
#include "rng.h"
#include "sequence_code.h"
#include "song_plan.h"

namespace arcsnd {

namespace {

constexpr char kMagic[4] = {'A', 'S', 'P', 'R'};
constexpr uint8_t kVersion = 1;
constexpr uint32_t kHeaderBytes = 32;
constexpr uint32_t kSongEntryBytes = 12;
constexpr uint32_t kTrackEntryBytes = 8;
constexpr size_t kBudgetPerSong = 768;
constexpr size_t kReservePerSong = 384;  // a one-bar song always fits in this
constexpr int32_t kMaxTracks = 8;

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) {
    return in[at] | (static_cast<uint32_t>(in[at + 1]) << 8);
}
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    return Get16(in, at) | (Get16(in, at + 2) << 16);
}

}  // namespace

const SongHeader* ProgramData::Find(int32_t number) const {
    auto it = std::lower_bound(songs.begin(), songs.end(), number,
                               [](const SongHeader& song, int32_t n) { return song.number < n; });
    return it != songs.end() && it->number == number ? &*it : nullptr;
}

uint32_t ProgramRomSize(size_t song_count) {
    size_t need = 2048 + song_count * kBudgetPerSong;
    return std::bit_ceil(static_cast<uint32_t>(std::max<size_t>(need, 16384)));
}

std::vector<uint8_t> BuildProgramRom(const GameSpec& spec, uint32_t size,
                                     std::vector<SongSummary>* summary) {
    const uint64_t seed = HashText(spec.set_name);
    const SynthKind kind = spec.Kind();
    const std::vector<SongPlan> plans = PlanSongs(spec);
    const std::vector<Instrument> instruments = ComposeInstruments(seed, kind);

    const uint32_t instrument_offset = kHeaderBytes;
    const uint32_t table_offset =
        instrument_offset + static_cast<uint32_t>(instruments.size()) * Instrument::kBytes;
    size_t data_offset = table_offset + plans.size() * kSongEntryBytes;

    std::vector<ComposedSong> songs;
    size_t used = data_offset;
    for (size_t i = 0; i < plans.size(); ++i) {
        const size_t reserve = (plans.size() - i - 1) * kReservePerSong;
        const size_t available = size > used + reserve ? size - used - reserve : 0;
        int32_t bars = plans[i].bars;
        ComposedSong song = ComposeSong(seed, kind, plans[i], bars);
        while (song.ByteSize() > available && bars > 1) {
            bars /= 2;
            song = ComposeSong(seed, kind, plans[i], bars);
        }
        used += song.ByteSize();
        songs.push_back(std::move(song));
    }

    // Unused space holds the sound CPU's code, here a pattern of the game's own,
    // so that no two games share an image.
    std::vector<uint8_t> rom(size);
    Rng filler(MixHash(seed, 0xC0DE));
    for (size_t i = 0; i < rom.size(); i += 8) {
        const uint64_t bytes = filler.Next();
        for (size_t k = 0; k < 8 && i + k < rom.size(); ++k)
            rom[i + k] = static_cast<uint8_t>(bytes >> (8 * k));
    }
    std::memcpy(rom.data(), kMagic, 4);
    rom[4] = kVersion;
    rom[5] = static_cast<uint8_t>(kind);
    Put16(rom, 6, static_cast<uint32_t>(songs.size()));
    Put16(rom, 8, static_cast<uint32_t>(spec.default_song));
    Put16(rom, 10, static_cast<uint32_t>(spec.highest_song));
    Put16(rom, 12, static_cast<uint32_t>(instruments.size()));
    Put16(rom, 14, 0);
    Put32(rom, 16, instrument_offset);
    Put32(rom, 20, table_offset);
    for (size_t i = 0; i < instruments.size(); ++i) {
        const Instrument& in = instruments[i];
        const uint8_t bytes[Instrument::kBytes] = {in.a,
                                                   in.b,
                                                   in.c,
                                                   in.d,
                                                   in.attack,
                                                   in.decay,
                                                   in.sustain,
                                                   in.release,
                                                   in.vibrato_depth,
                                                   in.vibrato_rate,
                                                   in.flags,
                                                   in.trim};
        std::memcpy(&rom[instrument_offset + i * Instrument::kBytes], bytes, Instrument::kBytes);
    }

    size_t at = data_offset;
    for (size_t i = 0; i < songs.size() && at < size; ++i) {
        const ComposedSong& song = songs[i];
        if (at + song.ByteSize() > size) break;
        const size_t entry = table_offset + i * kSongEntryBytes;
        Put16(rom, entry, static_cast<uint32_t>(song.number));
        rom[entry + 2] = song.loops ? 1 : 0;
        rom[entry + 3] = static_cast<uint8_t>(song.ticks_per_16th);
        rom[entry + 4] = static_cast<uint8_t>(song.level);
        rom[entry + 5] = static_cast<uint8_t>(song.tracks.size());
        Put16(rom, entry + 6, 0);
        Put32(rom, entry + 8, static_cast<uint32_t>(at));
        size_t code_at = at + song.tracks.size() * kTrackEntryBytes;
        for (size_t t = 0; t < song.tracks.size(); ++t) {
            const ComposedTrack& track = song.tracks[t];
            Put32(rom, at + t * kTrackEntryBytes, static_cast<uint32_t>(code_at));
            rom[at + t * kTrackEntryBytes + 4] = static_cast<uint8_t>(track.voice);
            std::fill_n(&rom[at + t * kTrackEntryBytes + 5], 3, 0);
            std::memcpy(&rom[code_at], track.code.data(), track.code.size());
            code_at += track.code.size();
        }
        at = code_at;
        if (summary) {
            summary->push_back(
                {song.number, song.loops ? 0 : seq::EndingSongLengthMs(song.length_ticks)});
        }
    }
    return rom;
}

std::optional<ProgramData> ParseProgramRom(std::vector<uint8_t> bytes, std::string& error) {
    const size_t size = bytes.size();
    if (size < kHeaderBytes || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a program ROM";
        return std::nullopt;
    }
    if (bytes[4] != kVersion || bytes[5] > 2) {
        error = "unknown program ROM version";
        return std::nullopt;
    }
    ProgramData data;
    data.kind = static_cast<SynthKind>(bytes[5]);
    const uint32_t song_count = Get16(bytes, 6);
    data.default_song = static_cast<int32_t>(Get16(bytes, 8));
    data.highest_song = static_cast<int32_t>(Get16(bytes, 10));
    const uint32_t instrument_count = Get16(bytes, 12);
    const uint64_t instrument_offset = Get32(bytes, 16);
    const uint64_t table_offset = Get32(bytes, 20);
    if (instrument_offset + uint64_t{instrument_count} * Instrument::kBytes > size ||
        table_offset + uint64_t{song_count} * kSongEntryBytes > size) {
        error = "program ROM tables out of range";
        return std::nullopt;
    }
    for (uint32_t i = 0; i < instrument_count; ++i) {
        const uint8_t* p = &bytes[instrument_offset + i * Instrument::kBytes];
        data.instruments.push_back(
            {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]});
    }
    for (uint32_t i = 0; i < song_count; ++i) {
        const size_t entry = table_offset + i * kSongEntryBytes;
        SongHeader song;
        song.number = static_cast<int32_t>(Get16(bytes, entry));
        song.loops = (bytes[entry + 2] & 1) != 0;
        song.ticks_per_16th = std::max<int32_t>(1, bytes[entry + 3]);
        song.level = std::min<int32_t>(127, bytes[entry + 4]);
        const uint32_t track_count = bytes[entry + 5];
        const uint64_t tracks_at = Get32(bytes, entry + 8);
        if (track_count > kMaxTracks ||
            tracks_at + uint64_t{track_count} * kTrackEntryBytes > size) {
            error = "song table entry out of range";
            return std::nullopt;
        }
        for (uint32_t t = 0; t < track_count; ++t) {
            TrackRef track;
            track.offset = Get32(bytes, tracks_at + t * kTrackEntryBytes);
            track.voice = bytes[tracks_at + t * kTrackEntryBytes + 4];
            if (track.offset >= size) {
                error = "track out of range";
                return std::nullopt;
            }
            song.tracks.push_back(track);
        }
        data.songs.push_back(std::move(song));
    }
    std::sort(data.songs.begin(), data.songs.end(),
              [](const SongHeader& a, const SongHeader& b) { return a.number < b.number; });
    data.bytes = std::move(bytes);
    return data;
}

}  // namespace arcsnd
