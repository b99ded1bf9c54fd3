// SPDX-License-Identifier: GPL-3.0-or-later
// Runs with QT_SCALE_FACTOR=2: the player's bitmaps are enlarged by whole
// device pixels, never smoothed into colours of their own.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTest>

#include "find_widget.h"
#include "platform/message_boxes.h"
#include "player/meter_box.h"
#include "player/meter_columns.h"
#include "player/player_window.h"
#include "player/readout_widget.h"
#include "player/switch_icon.h"

namespace {

QSet<QRgb> Colours(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) colours.insert(rgb.pixel(x, y));
    return colours;
}

// A two-colour checkerboard: every pixel borders the other colour, so any
// smoothing shows as a third one.
QImage Checkerboard(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(0xFF, 0xE0, 0x20) : qRgb(0x10, 0x20, 0x80));
    return image;
}

// `widget` on screen shows `source` (its pixels at the widget's own
// coordinates) in 2 x 2 device pixels, each of the source's colour there;
// only within `where` (widget coordinates) when it is given.
void ExpectWholePixelsOf(QWidget& widget, const QImage& source, const QRegion& where = {}) {
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(widget.size() * 2, shown.size());
    const QImage expected = source.convertToFormat(QImage::Format_RGB32);
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((where.isEmpty() || where.contains(QPoint(x / 2, y / 2))) &&
                shown.pixel(x, y) != expected.pixel(x / 2, y / 2))
                ++wrong;
    EXPECT_EQ(0, wrong) << widget.objectName().toStdString();
    if (where.isEmpty()) {
        EXPECT_TRUE(Colours(shown).subtract(Colours(expected)).isEmpty());
    }
}

TEST(HiDpiPlayer, TheSongNumberDisplayShowsOnlyTheThemesColoursInWholePixels) {
    Program program;
    PlayerWindow window(program);
    MessageBoxes::TakeRecorded();  // this binary runs without an engine
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(2.0, window.devicePixelRatioF());
    program.state.CurrentSong = 5;
    program.state.StatusGlyph = kGlyphPlaying;
    program.state.Minutes = "01";
    program.state.Seconds = "23";

    window.RedrawDigits();

    auto* digits = Find<ReadoutWidget>(window, "song_readout_");
    ASSERT_EQ(digits->size(), digits->ShownImage().size());
    ASSERT_GE(Colours(digits->ShownImage()).size(), 2);  // lit segments over the panel
    ExpectWholePixelsOf(*digits, digits->ShownImage());
}

TEST(HiDpiPlayer, ReadoutsSwitchIconsAndMeterColumnsEnlargeBitmapsByWholePixels) {
    QWidget panel;
    panel.resize(120, 160);
    auto* readout = new ReadoutWidget(&panel);
    readout->setGeometry(40, 0, 31, 22);
    auto* icon = new SwitchIcon("Normalization", &panel);
    icon->setGeometry(80, 0, 17, 9);
    auto* meter = new MeterPaintBox(&panel);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    readout->ShowImage(Checkerboard(readout->size()));
    icon->SetPicture(QPixmap::fromImage(Checkerboard(icon->size())));
    const QImage column = Checkerboard({kMeterColumnWidth, kMeterColumnHeight});
    meter->DrawMeter(column, column, 10, 20);

    ExpectWholePixelsOf(*readout, readout->ShownImage());
    ExpectWholePixelsOf(*icon, icon->Picture().toImage());
    // The columns are the box's own child, shaped to them; the box between
    // them is not ours to check.
    const auto views = meter->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(1, views.size());
    QWidget& columns = *views.front();
    QImage both(columns.size(), QImage::Format_RGB32);
    QPainter(&both).drawImage(0, 0, meter->ShownLeft());
    QPainter(&both).drawImage(13, 0, meter->ShownRight());
    ExpectWholePixelsOf(columns, both, columns.mask());
    int shaped_area = 0;
    for (const QRect& rect : columns.mask()) shaped_area += rect.width() * rect.height();
    EXPECT_EQ(2 * kMeterColumnWidth * kMeterStripRows, shaped_area);
    EXPECT_FALSE(columns.mask().contains(QPoint(11, 50))) << "the gap is the box's";
}

}  // namespace
