// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The tray icon's tip holds 63 characters; longer texts keep their first 60
// and end in "...".
inline constexpr int kTrayTipMax = 63;

QString CutTrayTip(const QString& text);

// The tip shown when the window goes to the tray: the song name refreshed
// before any game was loaded (": #-1") reads "Game is not loaded".
QString TrayTipForAdd(const QString& tip);
