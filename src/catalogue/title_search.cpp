// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/title_search.h"

int32_t FindTitleRow(int32_t row_count, const std::function<QString(int32_t row)>& title_of_row,
                     const QString& typed, int32_t start_row, bool wrap, const QLocale& locale) {
    if (row_count <= 0) return -1;
    if (start_row < 0 || start_row >= row_count) start_row = 0;
    const QString wanted = locale.toUpper(typed);
    int32_t row = start_row;
    do {
        if (locale.toUpper(title_of_row(row)).startsWith(wanted)) return row;
        ++row;
        if (row == row_count) {
            if (!wrap) return -1;
            row = 0;
        }
    } while (row != start_row);
    return -1;
}
