// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Makes sure the WAV output folder `folder` exists, creating missing parents,
// and that new files can be made in it. Returns an empty text when they can,
// otherwise the message for the user, which names the folder.
std::string PrepareWavFolder(const std::string& folder);
