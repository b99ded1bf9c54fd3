// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme_harness_common.h"

#include <vector>

#include "player/digit_cells.h"
#include "player/digit_compose.h"

namespace {

// The display's place on the back picture, as the player window lays it out.
const QRect kDisplayRect(76 - 30, 20 - 12, 235, 22);

}  // namespace

bool ComposeSampleDisplays(const QImage& background, const QImage& strip,
                           const DisplayTheme& theme) {
    const QImage under = background.copy(kDisplayRect).convertToFormat(QImage::Format_RGB888);
    const DigitDisplayState states[] = {
        {},
        {123, false, 19, "12", "34", 0},
        {0x7FFF, true, 17, "59", "59", 100},
        {12345678, false, 18, "00", "00", 0},
    };
    for (const DigitDisplayState& state : states) {
        QImage buffer;
        ComposeDigits(buffer, under, strip, DigitCells(state), theme);
        if (buffer.size() != kDisplayRect.size()) return false;
    }
    // Every cell the strip has, and a few it has not.
    std::vector<int32_t> cells;
    for (int32_t cell = -1; cell <= kCellColon + 1; ++cell) cells.push_back(cell);
    QImage buffer;
    ComposeDigits(buffer, under, strip, cells, theme);
    return buffer.size() == kDisplayRect.size();
}
