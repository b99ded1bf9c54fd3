// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Glyphs of the transport state in the song-number display.
inline constexpr int32_t kGlyphPlaying = 17;
inline constexpr int32_t kGlyphStopped = 18;
inline constexpr int32_t kGlyphPaused = 19;

// The one runtime record of what is loaded and playing. Written on the UI
// thread only. PumpEnabled is read by the pump thread without a lock, hence
// an atomic single byte (as is Paused).
struct PlayerState {
    // Paths. AppDir ends in '/', ListFolder is relative to it ("lists/en/").
    std::string AppDir;
    std::string ListFolder = "lists/en/";
    // Where wicket.ini and romstatus.ini are kept and where lists/ and theme/
    // are looked for, in order; empty means AppDir (see the functions below).
    std::string SettingsDir;
    std::string StatusDir;
    std::vector<std::string> DataDirs;
    // WAV_PATH of fresh settings; empty means the built-in "waves".
    std::string DefaultWavPath;
    // A folder that cannot be written was named to the user at start; a
    // failed save there is not announced again.
    bool WriteProblemShown = false;

    // Game
    int32_t GameIndex = 0;
    bool Loading = false;
    bool GameLoaded = false;
    std::atomic<bool> PumpEnabled{false};
    std::string LastRomName;

    // Song and track list
    int32_t CurrentSong = -1;
    int32_t DefaultSong = 0;
    int32_t HighestSong = 0;
    bool ListLoaded = false;
    int32_t ListPosition = 0;
    bool ListMode = false;
    int32_t ListFixedVolume = -1;
    int32_t SongPlayTime = 0;  // ms, 0 = none
    std::string SongTitle;
    bool Normalizing = true;
    int32_t NormalizationGain = 0;

    // Transport and clock; ticks are the wrapping 32-bit millisecond counter.
    bool Playing = false;
    std::atomic<bool> Paused{false};
    uint32_t StartTick = 0;
    uint32_t PauseTick = 0;
    int32_t Elapsed = 0;  // ms
    std::string Minutes = "00";
    std::string Seconds = "00";
    int32_t StatusGlyph = kGlyphStopped;
    int32_t BlinkCounter = -1;
    bool WavLogging = false;
    uint32_t LastKeyTick = 0;
    // The song buttons take clicks: a game is loaded and no load is running.
    bool TransportEnabled = false;

    // What the player's tray, menus and close need to know of the other
    // windows, written by those windows as they show and hide.
    bool TrackListShown = false;
    bool RomBrowserShown = false;
    bool OptionsShown = false;
    bool RescanRunning = false;  // a rescan cannot be left while it runs
};

// The folder of wicket.ini.
inline const std::string& SettingsFolder(const PlayerState& state) {
    return state.SettingsDir.empty() ? state.AppDir : state.SettingsDir;
}

// The folder of romstatus.ini and of every other state a rescan can rebuild.
inline const std::string& StatusFolder(const PlayerState& state) {
    return state.StatusDir.empty() ? state.AppDir : state.StatusDir;
}

// The folders holding lists/ and theme/, the user's own first.
inline std::vector<std::string> DataFolders(const PlayerState& state) {
    return state.DataDirs.empty() ? std::vector<std::string>{state.AppDir} : state.DataDirs;
}
