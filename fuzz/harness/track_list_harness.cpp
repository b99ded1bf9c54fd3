// SPDX-License-Identifier: GPL-3.0-or-later
// A game's track list: the reader of the bytes and the reader of the file
// agree, and the result is consistent whatever the bytes are.
#include <QDir>

#include "fuzz_targets.h"
#include "model/player_state.h"
#include "model/track_list_file.h"
#include "scratch_dir.h"

namespace {

// An hour or more is cut to 59:59; 59:59.99 stays as written.
constexpr int32_t kLongestPlayTimeMs = 3599990;

std::string CheckLoad(const TrackListLoad& load) {
    const bool faulted = load.error.fault != TrackListFault::None;
    if (faulted == load.error.message.empty()) return "an error message without a fault, or back";
    if (load.loaded && faulted && load.error.fault != TrackListFault::InvalidNumber)
        return "a list that stopped on a fault counts as loaded";
    for (const TrackListEntry& entry : load.entries) {
        if (entry.PlayTime < 0 || entry.PlayTime > kLongestPlayTimeMs)
            return "play time out of range: " + std::to_string(entry.PlayTime);
        PlayTimeText(entry.PlayTime);
    }
    return {};
}

}  // namespace

std::string FuzzTrackList(std::string_view input) {
    const TrackListLoad parsed = ParseTrackList(input);
    if (std::string fault = CheckLoad(parsed); !fault.empty()) return fault;

    // The same bytes as the list file of a game, loaded the way the player does.
    static const bool folder_made = QDir().mkpath(QString::fromStdString(ScratchDir() + "lists"));
    if (!folder_made || !WriteScratchFile(ScratchDir() + "lists/game.lst", input))
        return "cannot write the scratch list file";
    PlayerState state;
    state.AppDir = ScratchDir();
    state.ListFolder = "lists/";
    TrackList rows;
    TrackListError error;
    const bool loaded = Load_List("game", state, rows, &error);
    if (loaded != parsed.loaded || rows != parsed.entries || error.fault != parsed.error.fault ||
        error.message != parsed.error.message || state.DefaultSong != parsed.default_song ||
        state.HighestSong != parsed.highest_song ||
        state.ListFixedVolume != parsed.list_fixed_volume)
        return "the list file reads other than its bytes";
    return {};
}
