// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>

// The ROM list's column header. The sorted column's item is drawn here, with
// its caption and an etched arrow (up when ascending); the others are drawn
// by the style.
class RomListHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit RomListHeader(QWidget* parent = nullptr);

    // `column` is a column index; -1 draws no arrow.
    void SetSortArrow(int column, bool ascending);
    int SortedColumn() const { return sorted_column_; }
    bool Ascending() const { return ascending_; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;

private:
    int sorted_column_ = -1;
    bool ascending_ = true;
};
