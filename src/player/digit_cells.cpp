// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/digit_cells.h"

#include <cstdio>

#include "model/player_state.h"

namespace {

// The number as the display writes it: "%.3d", or "0x" + "%.2x".
std::string NumberText(int32_t song, bool hexadecimal) {
    char text[32];
    if (hexadecimal)
        std::snprintf(text, sizeof text, "0x%.2x", static_cast<unsigned>(song));
    else
        std::snprintf(text, sizeof text, "%.3d", song);
    return text;
}

int32_t CharacterCell(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c == 'x') return kCellX;
    return kCellBlank;
}

void AppendNumberField(const DigitDisplayState& display, std::vector<int32_t>& cells) {
    if (display.song < 0) {
        cells.insert(cells.end(), display.hexadecimal ? 4 : 3, kCellDash);
        return;
    }
    const std::string text = NumberText(display.song, display.hexadecimal);
    if (text.size() > static_cast<size_t>(kMaxNumberCells)) {
        cells.insert(cells.end(), kMaxNumberCells, kCellDash);
        return;
    }
    for (const char c : text) cells.push_back(CharacterCell(c));
}

void AppendTwoDigits(const std::string& digits, std::vector<int32_t>& cells) {
    for (size_t i = 0; i < 2; ++i) {
        const char c = i < digits.size() ? digits[i] : ' ';
        cells.push_back(c >= '0' && c <= '9' ? c - '0' : kCellBlank);
    }
}

const char* StateWord(int32_t status_glyph) {
    switch (status_glyph) {
        case kGlyphPlaying:
            return "playing";
        case kGlyphPaused:
            return "paused";
        default:
            return "stopped";
    }
}

}  // namespace

std::vector<int32_t> DigitCells(const DigitDisplayState& display) {
    std::vector<int32_t> cells;
    cells.reserve(12);
    AppendNumberField(display, cells);
    cells.push_back(display.status_glyph);
    if (display.blink_counter >= 100) {
        cells.insert(cells.end(), {kCellBlank, kCellBlank, kCellColon, kCellBlank, kCellBlank});
    } else {
        AppendTwoDigits(display.minutes, cells);
        cells.push_back(kCellColon);
        AppendTwoDigits(display.seconds, cells);
    }
    return cells;
}

QString DigitDisplayDescription(const DigitDisplayState& display) {
    const QString number = display.song < 0 ? QStringLiteral("no song")
                                            : QStringLiteral("Song %1").arg(QString::fromStdString(
                                                  NumberText(display.song, display.hexadecimal)));
    return QStringLiteral("%1, %2, %3:%4")
        .arg(number, QString::fromLatin1(StateWord(display.status_glyph)),
             QString::fromStdString(display.minutes), QString::fromStdString(display.seconds));
}
