// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/tray_tip.h"

QString CutTrayTip(const QString& text) {
    if (text.size() <= kTrayTipMax) return text;
    qsizetype keep = kTrayTipMax - 3;
    // Never split a character that takes two UTF-16 units.
    if (text.at(keep - 1).isHighSurrogate()) --keep;
    return text.left(keep) + "...";
}

QString TrayTipForAdd(const QString& tip) {
    if (tip == ": #-1") return CutTrayTip("Game is not loaded");
    return CutTrayTip(tip);
}
