// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <QString>

// True when `path` is a real folder (not a link) of user `uid` that no other
// user may open or list.
bool IsPrivateFolder(const QString& path, uid_t uid);

// A folder for files that only user `uid` may reach, such as the socket other
// copies of the program call: `runtime_folder` (XDG_RUNTIME_DIR) when it is an
// absolute path to a private folder, else "wicket-<uid>" under `temp_folder`,
// made with mode 0700 if it is not there. A folder found there that is not
// private is refused: another user may have made it. Empty when neither will do.
QString PrivateRuntimeFolder(const QString& runtime_folder, const QString& temp_folder, uid_t uid);
