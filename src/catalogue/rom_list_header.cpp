// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_list_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include "catalogue/header_arrow_layout.h"

namespace {

void DrawEtchedArrow(QPainter* painter, const EdgeRect& box, bool ascending,
                     const QPalette& palette) {
    const ArrowInks inks = EtchedArrowInks(palette.color(QPalette::Button).rgb() & 0xFFFFFF,
                                           palette.color(QPalette::Dark).rgb() & 0xFFFFFF,
                                           palette.color(QPalette::Light).rgb() & 0xFFFFFF,
                                           palette.color(QPalette::ButtonText).rgb() & 0xFFFFFF);
    const QColor shadow = QColor::fromRgb(inks.shadow);
    const QColor light = QColor::fromRgb(inks.light);
    const int left = box.left;
    const int right = box.right - 1;
    const int top = box.top;
    const int bottom = box.bottom - 1;
    const int middle = (left + right) / 2;
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (ascending) {
        painter->setPen(shadow);
        painter->drawLine(middle, top, left, bottom);
        painter->setPen(light);
        painter->drawLine(middle, top, right, bottom);
        painter->drawLine(left, bottom, right, bottom);
    } else {
        painter->setPen(shadow);
        painter->drawLine(left, top, right, top);
        painter->drawLine(left, top, middle, bottom);
        painter->setPen(light);
        painter->drawLine(right, top, middle, bottom);
    }
}

}  // namespace

RomListHeader::RomListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setStretchLastSection(false);
    // A saved width may be as narrow as 0, as the user may drag it.
    setMinimumSectionSize(0);
    setSortIndicatorShown(false);
}

void RomListHeader::SetSortArrow(int column, bool ascending) {
    const int old_column = sorted_column_;
    sorted_column_ = column;
    ascending_ = ascending;
    if (old_column >= 0) updateSection(old_column);
    if (column >= 0) updateSection(column);
}

void RomListHeader::paintSection(QPainter* painter, const QRect& rect, int logical_index) const {
    if (logical_index != sorted_column_ || !rect.isValid()) {
        QHeaderView::paintSection(painter, rect, logical_index);
        return;
    }
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logical_index);
    const bool pressed = option.state.testFlag(QStyle::State_Sunken);

    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const QString caption =
        model() ? model()->headerData(logical_index, orientation()).toString() : QString();
    painter->setFont(font());
    const QFontMetrics metrics(font());
    const HeaderArrowLayout layout =
        LayOutHeaderArrow(EdgeRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1},
                          metrics.horizontalAdvance(caption), pressed);
    const QRect text(layout.text.left, layout.text.top, layout.text.Width(), layout.text.Height());
    if (text.width() > 0) {
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          metrics.elidedText(caption, Qt::ElideRight, text.width()));
    }
    DrawEtchedArrow(painter, layout.arrow, ascending_, palette());
    painter->restore();
}
