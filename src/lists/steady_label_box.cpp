// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/steady_label_box.h"

#include <QEvent>
#include <QLabel>

SteadyLabelBox::SteadyLabelBox(QLabel* label, const QString& widest_text, QWidget* parent)
    : QWidget(parent), label_(label), widest_text_(widest_text) {
    label_->setParent(this);
    // Opaque, in the window's own colour: a new text paints the label alone,
    // not this box and the window underneath it as well.
    label_->setAutoFillBackground(true);
    label_->setGeometry(rect());
    setSizePolicy(label_->sizePolicy());
}

QSize SteadyLabelBox::sizeHint() const {
    const int margin = label_->margin();
    return label_->fontMetrics()
        .size(Qt::TextSingleLine, widest_text_)
        .grownBy(label_->contentsMargins() + QMargins(margin, margin, margin, margin));
}

QSize SteadyLabelBox::minimumSizeHint() const { return sizeHint(); }

void SteadyLabelBox::resizeEvent(QResizeEvent*) { label_->setGeometry(rect()); }

void SteadyLabelBox::changeEvent(QEvent* event) {
    // The label takes this box's font; its widest text needs new room then.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
