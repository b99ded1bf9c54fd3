// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCache>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class QStyle;

// A one-line plain-text label that keeps the picture of each text it drew
// and paints a text it has seen by copying that picture. Laying out and
// drawing a line of text costs a few hundred microseconds; the player's gain
// line changes its text several times a second among a few dozen values.
// Looks, text and accessibility are those of QLabel.
class CachedTextLabel : public QLabel {
public:
    explicit CachedTextLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TextPicture {
        QPixmap pixmap;
        QPoint at;  // its top-left in the label
    };
    // Everything besides the text that the pictures depend on.
    struct Look {
        QRect contents;
        int margin = 0;
        Qt::Alignment alignment;
        QFont font;
        qint64 palette = 0;
        bool enabled = true;
        qreal pixel_ratio = 1;
        const QStyle* style = nullptr;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;
    TextPicture* PictureOfText();
    TextPicture DrawText() const;

    QCache<QString, TextPicture> pictures_;
    Look look_;  // of the pictures kept
};
