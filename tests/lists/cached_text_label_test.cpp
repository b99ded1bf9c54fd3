// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/cached_text_label.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTest>

namespace {

// The cached label beside a plain QLabel set up alike: every picture it
// paints, from its cache or not, must be the plain label's pixel for pixel.
class CachedTextLabelTest : public testing::Test {
protected:
    // Both labels get the same size and a filled background, so each grab covers the whole widget
    // and the two pictures can match pixel for pixel.
    CachedTextLabelTest() {
        // The cast gives the braced list a single element type, a QLabel pointer.
        for (QLabel* label : {static_cast<QLabel*>(&cached_), &plain_}) {
            label->setAutoFillBackground(true);
            label->resize(260, 18);
            // Shown, as a hidden widget gets a resize event at every grab.
            label->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(label));
        }
    }

    void SetText(const QString& text) {
        cached_.setText(text);
        plain_.setText(text);
    }
    // Grabs both labels as images. A size mismatch stops the check before the pixel comparison,
    // and a pixel mismatch reports the text that was shown.
    void ExpectSamePicture() {
        const QImage cached = cached_.grab().toImage();
        const QImage plain = plain_.grab().toImage();
        static int n = 0;
        ++n;
        cached.save(QString("/tmp/clock3/c%1.png").arg(n));
        plain.save(QString("/tmp/clock3/p%1.png").arg(n));
        ASSERT_EQ(plain.size(), cached.size());
        EXPECT_TRUE(plain == cached) << cached_.text().toStdString();
    }

    CachedTextLabel cached_;
    QLabel plain_;
};

TEST_F(CachedTextLabelTest, EveryTextLooksAsInAPlainLabelDrawnAfreshOrFromTheCache) {
    // The list holds an empty text and repeats its first entry at the end, and the second round
    // shows every text again. Each text is therefore painted both fresh and after it was seen
    // before.
    const QString texts[] = {"Normalization Gain: 120 %",
                             "Normalization Gain: 88 %",
                             "Normalization Gain: --- %",
                             "Fixed Volume: 80 %",
                             "",
                             "Normalization Gain: 120 %"};
    for (int round = 0; round < 2; ++round) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            SetText(text);
            ExpectSamePicture();
        }
    }
}

TEST_F(CachedTextLabelTest, ANewFontColourOrSizeIsNotPaintedFromOldPictures) {
    // Painted once here, so the cached label holds a picture of this text.
    SetText("Normalization Gain: 120 %");
    ExpectSamePicture();  // now in the cache

    QFont font("DejaVu Sans", 11, QFont::Bold);
    // Font, palette, size and margin each change while the text stays the same, so a picture kept
    // for the text alone would no longer match.
    cached_.setFont(font);
    plain_.setFont(font);
    ExpectSamePicture();

    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x10, 0x20, 0x30));
    palette.setColor(QPalette::WindowText, QColor(0xF0, 0xE0, 0x40));
    cached_.setPalette(palette);
    plain_.setPalette(palette);
    ExpectSamePicture();

    cached_.resize(90, 24);
    plain_.resize(90, 24);
    ExpectSamePicture();

    cached_.setMargin(3);
    plain_.setMargin(3);
    ExpectSamePicture();
}

}  // namespace
