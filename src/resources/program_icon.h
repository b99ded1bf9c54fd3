// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program icon in all its sizes, from the program's resources: the
// application's window icon and the tray icon.
QIcon ProgramIcon();
