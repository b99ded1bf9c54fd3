// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct DatToolOptions {
    std::string app_dir;  // where dats/, lists/ and wicket.ini are
    // Where wicket.ini is when it is not in app_dir (an installed player's
    // settings folder); --app clears it.
    std::string settings_dir;
    bool add_rom_folder = false;
    bool force = false;  // replace track lists and title lines a person edited
    std::vector<std::string> folders;
};

// The command line; nullopt with `error` set (a usage text) when it is wrong.
// `default_app_dir` is used without --app.
std::optional<DatToolOptions> ParseDatToolArguments(const std::vector<std::string>& arguments,
                                                    const std::string& default_app_dir,
                                                    std::string* error);

// Reads every zip in the folders and writes the DATs, track lists, title table
// and (when asked) the ROM folder setting. The summary goes to `out`, progress
// to `err`. Returns the exit status: 0 when everything asked for was written.
int RunDatTool(const DatToolOptions& options, std::ostream& out, std::ostream& err);
