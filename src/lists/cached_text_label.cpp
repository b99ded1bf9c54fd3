// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/cached_text_label.h"

#include <QPainter>
#include <QStyle>
#include <memory>

namespace {

// Bytes of pictures kept; a gain line's text takes about 10 KiB.
constexpr qsizetype kPictureBytes = 1 << 20;

}  // namespace

CachedTextLabel::CachedTextLabel(QWidget* parent) : QLabel(parent), pictures_(kPictureBytes) {
    setTextFormat(Qt::PlainText);
}

CachedTextLabel::Look CachedTextLabel::CurrentLook() const {
    return {contentsRect(),       margin(),    alignment(),         font(),
            palette().cacheKey(), isEnabled(), devicePixelRatioF(), style()};
}

CachedTextLabel::TextPicture CachedTextLabel::DrawText() const {
    // What QLabel draws for a plain text without frame, indent or shortcut.
    const int margin = this->margin();
    const QRect line = contentsRect().adjusted(margin, margin, -margin, -margin);
    const int flags =
        QStyle::visualAlignment(Qt::LeftToRight, alignment()) | Qt::TextForceLeftToRight;
    // Room around the text for glyphs reaching past their advance.
    const int overhang = fontMetrics().height();
    const QRect ink = style()
                          ->itemTextRect(fontMetrics(), line, flags, isEnabled(), text())
                          .adjusted(-overhang, 0, overhang, 0);
    const QRect area =
        QRect(0, 0, width(), height()).intersected(QRect(ink.x(), 0, ink.width(), height()));
    TextPicture picture;
    picture.at = area.topLeft();
    const qreal ratio = devicePixelRatioF();
    picture.pixmap = QPixmap(area.size() * ratio);
    picture.pixmap.setDevicePixelRatio(ratio);
    QPainter painter(&picture.pixmap);
    painter.translate(-picture.at);
    painter.fillRect(area, palette().brush(backgroundRole()));
    painter.setFont(font());
    style()->drawItemText(&painter, line, flags, palette(), isEnabled(), text(), foregroundRole());
    return picture;
}

CachedTextLabel::TextPicture* CachedTextLabel::PictureOfText() {
    // A new font, colour, size or screen: the pictures are drawn again.
    if (Look look = CurrentLook(); !(look == look_)) {
        pictures_.clear();
        look_ = std::move(look);
    }
    if (TextPicture* picture = pictures_.object(text())) return picture;
    auto picture = std::make_unique<TextPicture>(DrawText());
    const QSize pixels = picture->pixmap.size();
    const qsizetype bytes = qsizetype{pixels.width()} * pixels.height() * 4;
    TextPicture* kept = picture.get();
    // A picture larger than the whole cache is drawn once and not kept.
    if (!pictures_.insert(text(), picture.release(), bytes)) return nullptr;
    return kept;
}

void CachedTextLabel::paintEvent(QPaintEvent* event) {
    TextPicture* picture = PictureOfText();
    if (!picture) {
        QLabel::paintEvent(event);
        return;
    }
    // The rest of the label is its background, filled before this.
    QPainter painter(this);
    painter.drawPixmap(picture->at, picture->pixmap);
}
