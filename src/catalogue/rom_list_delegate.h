// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Draws every cell of the ROM list: text coloured by ROM status, the row with
// the focus mark highlighted (greyed when the list lacks the keyboard focus),
// the status icon before the title and a tick in the "List" column.
class RomListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Row height of the list for its font: room for a 16-pixel icon and a line of text.
int RomListRowHeight(const QFont& font);
