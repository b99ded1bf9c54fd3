// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

#include "model/program.h"

class PlayerWindow;
class TrackListWindow;
class RomBrowserWindow;
class OptionsDialog;
class RomInfoWindow;
class VoicesWindow;
class MprisService;

// The five windows, created in their fixed order by CreateWindows.
struct Windows {
    PlayerWindow* player = nullptr;
    TrackListWindow* track_list = nullptr;
    RomBrowserWindow* rom_browser = nullptr;
    OptionsDialog* options = nullptr;
    RomInfoWindow* rom_info = nullptr;
    VoicesWindow* voices = nullptr;  // made after the five, owned by the player too
};

// Creates PlayerWindow..RomInfoWindow in order with CreatingWindows set. The player window
// owns the others; deleting it frees all five.
Windows CreateWindows(Program& program);

// Puts the player on the session bus for media keys and the desktop's media
// controls, its requests connected to the player; null when there is no bus.
std::unique_ptr<MprisService> StartMediaControls(Program& program, PlayerWindow& player);

// Maps the fonts the windows name to ones a Linux desktop has.
void InstallFontSubstitutions();

// Brings the main window forward, restoring it when minimised.
void RaiseMainWindow(PlayerWindow* player);

// Loads the game of `set_name` asked for on a command line; a set the
// catalogue does not have, or one asked for while a load runs, is named on
// standard error and changes nothing.
void LoadRequestedSet(PlayerWindow* player, const QString& set_name);

// Closes the main window now, or as soon as a running game load allows it.
void CloseWhenPossible(PlayerWindow* player);
