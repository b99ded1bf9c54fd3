// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_list_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QPainter>

#include "catalogue/rom_columns.h"
#include "catalogue/rom_list_model.h"
#include "catalogue/rom_status_icons.h"

namespace {

constexpr int kIconSize = 16;
constexpr int kIconLeft = 2;
constexpr int kTitleIndent = 2;
constexpr int kCellMargin = 6;

bool IsDark(const QColor& colour) { return colour.lightness() < 128; }

// Missing sets are greyed half way between the text and the list, a red
// problem stays red: both readable on a light palette as on a dark one.
QColor StatusTextColour(int status, const QPalette& palette) {
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    if (status == static_cast<int>(RomStatus::Missing)) {
        return QColor((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                      (text.blue() + base.blue()) / 2);
    }
    if (status == static_cast<int>(RomStatus::Problem))
        return IsDark(base) ? QColor(255, 110, 110) : QColor(255, 0, 0);
    return text;
}

// Stands for the colour of inactive window borders: a grey a step away from
// the window's colour that still tells the focus row from the list's background.
QColor InactiveBorderColour(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Inactive, QPalette::Window);
    return IsDark(window) ? window.lighter(140) : window.darker(112);
}

void DrawCellText(QPainter* painter, const QRect& area, const QString& text, Qt::Alignment align) {
    if (area.width() <= 0) return;
    const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width());
    painter->drawText(area, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

void DrawTick(QPainter* painter, const QPoint& origin, const QColor& colour) {
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(colour, 1));
    painter->drawLine(origin + QPoint(3, 6), origin + QPoint(3, 7));
    painter->setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const QPoint points[] = {origin + QPoint(3, 7), origin + QPoint(6, 10), origin + QPoint(12, 4)};
    painter->drawPolyline(points, 3);
}

}  // namespace

int RomListRowHeight(const QFont& font) {
    return std::max(kIconSize + 1, QFontMetrics(font).height() + 3);
}

void RomListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    const bool focus_mark = current.isValid() && current.row() == index.row();
    const bool list_focused = view && view->hasFocus();
    const QPalette& palette = option.palette;

    const int status = index.data(RomListModel::StatusRole).toInt();
    QColor text_colour = StatusTextColour(status, palette);
    const QColor list_background = palette.color(QPalette::Active, QPalette::Base);
    QColor background = list_background;
    if (focus_mark) {
        if (list_focused) {
            background = palette.color(QPalette::Active, QPalette::Highlight);
            text_colour = palette.color(QPalette::Active, QPalette::HighlightedText);
        } else {
            background = InactiveBorderColour(palette);
        }
    }

    painter->save();
    painter->setFont(option.font);
    const QRect cell = option.rect;
    const auto column = static_cast<RomColumn>(index.column());
    if (column == RomColumn::Title) {
        painter->fillRect(cell, list_background);
        const QRect icon(cell.left() + kIconLeft, cell.top() + (cell.height() - kIconSize) / 2,
                         kIconSize, kIconSize);
        QRect label = cell;
        label.setLeft(icon.right() + 1 + kIconLeft);
        painter->fillRect(label, background);
        painter->setClipRect(cell);
        painter->drawPixmap(icon.topLeft(), RomStatusIcon(static_cast<RomStatus>(status)));
        if (focus_mark) {
            painter->setOpacity(0.5);
            painter->fillRect(icon, palette.color(QPalette::Active, QPalette::Highlight));
            painter->setOpacity(1.0);
        }
        painter->setPen(text_colour);
        DrawCellText(painter, label.adjusted(kTitleIndent, 0, 0, 0), index.data().toString(),
                     Qt::AlignLeft);
    } else {
        painter->fillRect(cell, background);
        painter->setClipRect(cell);
        if (column == RomColumn::List) {
            if (index.data(RomListModel::HasListRole).toBool()) {
                DrawTick(painter, cell.topLeft(), text_colour);
            }
        } else {
            const QVariant align = index.data(Qt::TextAlignmentRole);
            const Qt::Alignment horizontal =
                align.isValid() ? (Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask)
                                : Qt::Alignment(Qt::AlignLeft);
            painter->setPen(text_colour);
            DrawCellText(painter, cell.adjusted(kCellMargin, 0, -kCellMargin, 0),
                         index.data().toString(), horizontal);
        }
    }
    painter->restore();
}

QSize RomListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(RomListRowHeight(option.font));
    return size;
}
