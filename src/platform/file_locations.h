// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <QString>

// Where the program keeps what it reads and writes. Every folder ends in '/'.
//
// A portable copy keeps everything in its own folder, as an unpacked archive
// does. An installed copy cannot write its folder, so it follows the desktop's
// folders: settings in the configuration folder, the ROM statuses and other
// state that a rescan rebuilds in the data folder, WAV files in the music
// folder, and the user's own lists, themes and DATs in the data folder, found
// there before the ones installed beside the program.
struct FileLocations {
    bool portable = true;
    std::string program_folder;
    std::string settings_folder;  // wicket.ini
    std::string status_folder;    // romstatus.ini and the other rebuildable state
    // Where lists/, theme/ and dats/ are looked for, in order.
    std::vector<std::string> data_folders;
    // The WAV folder a fresh settings file names: relative to the program's
    // folder when portable, else absolute.
    std::string default_wav_path;
};

// The file that makes a writable program folder portable without a settings file yet.
inline constexpr char kPortableMarkerName[] = "portable";

// True when `program_folder` is writable by this process and holds
// "wicket.ini" or the "portable" marker.
bool IsPortableFolder(const QString& program_folder);

// Everything in `program_folder`.
FileLocations PortableLocations(const QString& program_folder);

// The desktop's folders (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_MUSIC_DIR, read
// through QStandardPaths), each with a "wicket" or "Wicket" folder of ours.
FileLocations DesktopLocations(const QString& program_folder);

// PortableLocations or DesktopLocations, as IsPortableFolder decides.
FileLocations LocateFiles(const QString& program_folder);

// Makes the folders the program writes (settings, state) when they are not
// there. Returns one message naming each folder that cannot be made or
// written and why, empty when all can be written.
std::string PrepareWritableFolders(const FileLocations& locations);

// The first of `folders` in which `relative` exists, else the last folder
// (where a new file would be looked for). Empty when `folders` is empty.
std::string FirstFolderHolding(const std::vector<std::string>& folders,
                               const std::string& relative);
