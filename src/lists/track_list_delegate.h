// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// The list's theme colours (LW_BGCOLOR, LW_FONTCOLOR, LW_PLAYINGCOLOR,
// LW_SELCOLOR); the defaults are the built-in theme's.
struct ListColors {
    QColor background{0xDB, 0xCC, 0xA5};
    QColor text{0x49, 0x44, 0x39};
    QColor playing{0x28, 0x3D, 0x55};
    QColor selection{0xBD, 0xB0, 0x91};
};

// How one row is painted.
struct RowPaint {
    QColor background;
    QColor text;
    bool bold_title = false;
};

// A selected row sits on the selection colour in the list's own text colour;
// the playing row takes the playing colour (also when selected) and a bold title.
RowPaint PaintForRow(bool selected, bool playing, const ListColors& colors);

// Draws the rows of the list window from the model's roles: a number box of
// (characters × digit width + 7) pixels, then the title, 4 pixels from the
// left edge, on one line.
class TrackListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetColors(const ListColors& colors) { colors_ = colors; }
    const ListColors& Colors() const { return colors_; }
    // Row height and digit width in pixels, measured in the list font; EN
    // lists put their text at the top of the row, the others centre it.
    void SetMetrics(int row_height_px, int digit_width_px, bool top_aligned);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ListColors colors_;
    int row_height_px_ = 16;
    int digit_width_px_ = 6;
    bool top_aligned_ = true;
};
