// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/track_list_delegate.h"

#include <QPainter>

#include "lists/track_list_model.h"
#include "lists/track_list_rows.h"

namespace {

// The gap between the row's left edge and the number box or the title.
constexpr int kLeftMarginPx = 4;

}  // namespace

// The background depends only on `selected` and the text colour only on `playing`: a row that is
// both gets the selection background, the playing colour and a bold title.
RowPaint PaintForRow(bool selected, bool playing, const ListColors& colors) {
    RowPaint paint;
    paint.background = selected ? colors.selection : colors.background;
    paint.text = playing ? colors.playing : colors.text;
    paint.bold_title = playing;
    return paint;
}

void TrackListDelegate::SetMetrics(int row_height_px, int digit_width_px, bool top_aligned) {
    row_height_px_ = row_height_px;
    digit_width_px_ = digit_width_px;
    top_aligned_ = top_aligned;
}

void TrackListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const bool playing = index.data(TrackListModel::PlayingRole).toBool();
    const RowPaint look = PaintForRow(selected, playing, colors_);
    const QRect row = option.rect;

    painter->save();
    painter->fillRect(row, look.background);
    painter->setPen(look.text);
    painter->setFont(option.font);
    // The same flags serve the number and the title, so both sit on one line with the same
    // vertical alignment.
    const int flags = Qt::TextSingleLine | Qt::TextExpandTabs |
                      (top_aligned_ ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft;
    QRect text_rect = row.adjusted(kLeftMarginPx, 0, 0, 0);
    // Rows without a number box start their title at the left margin.
    if (index.data(TrackListModel::HasNumberBoxRole).toBool()) {
        const QString number = index.data(TrackListModel::NumberRole).toString();
        // The width follows the number's character count, so numbers with the same count of
        // characters line up.
        const int box_px = NumberBoxWidth(static_cast<int32_t>(number.size()), digit_width_px_);
        painter->drawText(QRect(text_rect.left(), row.top(), box_px, row.height()), flags, number);
        text_rect.setLeft(text_rect.left() + box_px);
    }
    // Bold is set only after the number is drawn, so the number keeps the plain font.
    if (look.bold_title) {
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
    }
    painter->drawText(text_rect, flags, index.data(TrackListModel::TitleRole).toString());
    // The painter is restored before the focus frame, so the style draws it with the painter's
    // state as the view passed it.
    painter->restore();

    // The frame needs a widget to take its style from; its background colour is the row's own,
    // including the selection colour.
    if ((option.state & QStyle::State_HasFocus) && option.widget) {
        QStyleOptionFocusRect focus;
        focus.initFrom(option.widget);
        focus.rect = row;
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = look.background;
        option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter,
                                              option.widget);
    }
}

// Every row takes the height given to SetMetrics, whatever its text.
QSize TrackListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), row_height_px_};
}
