// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include <QLocale>
#include <QString>

// Type-ahead in the ROM list: from `start_row` forward, wrapping to row 0 at the
// end when `wrap` is set, the first row whose title begins with `typed`, both
// upper-cased by `locale`'s rules. Stops without an answer (-1) on coming back
// to the start row or, without wrapping, at the end. A start outside the rows
// counts as row 0.
int32_t FindTitleRow(int32_t row_count, const std::function<QString(int32_t row)>& title_of_row,
                     const QString& typed, int32_t start_row, bool wrap,
                     const QLocale& locale = QLocale());
