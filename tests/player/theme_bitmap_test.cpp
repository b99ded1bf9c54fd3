// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/theme_bitmap.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A 4 x 1 BMP of 8 bits a pixel whose colour table has two entries (red,
// green) while its pixels are 0, 1, 2 and 255.
QByteArray ShortPaletteBitmap() {
    // Both helpers append little-endian, as BMP headers are stored.
    auto le32 = [](QByteArray& out, quint32 value) {
        for (int i = 0; i < 4; ++i) out.append(char((value >> (8 * i)) & 0xFF));
    };
    auto le16 = [](QByteArray& out, quint16 value) {
        out.append(char(value & 0xFF));
        out.append(char(value >> 8));
    };
    // 14 bytes of file header, 40 of info header and two 4-byte colour entries: the pixels start
    // at 62, and the file is 62 + 4 = 66 bytes long.
    const quint32 offset = 14 + 40 + 2 * 4;
    QByteArray bmp("BM");
    le32(bmp, offset + 4);
    le32(bmp, 0);
    le32(bmp, offset);
    le32(bmp, 40);
    le32(bmp, 4);  // width
    le32(bmp, 1);  // height
    le16(bmp, 1);
    le16(bmp, 8);
    le32(bmp, 0);  // no compression
    // One row of four 1-byte pixels is already a multiple of 4, so the row needs no padding.
    le32(bmp, 4);
    le32(bmp, 2835);
    le32(bmp, 2835);
    le32(bmp, 2);  // colours used
    le32(bmp, 0);
    bmp.append(QByteArray("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8));  // BGRA: red, green
    // Indexes 2 and 255 lie beyond the two colours in the table.
    bmp.append(QByteArray("\x00\x01\x02\xFF", 4));
    return bmp;
}

TEST(ReadThemeBitmap, PixelsBeyondAShortPaletteDrawBlack) {
    QByteArray bytes = ShortPaletteBitmap();
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));

    const LoadedBitmap loaded = ReadThemeBitmap(device);

    ASSERT_FALSE(loaded.fault.has_value());
    ASSERT_EQ(QImage::Format_Indexed8, loaded.image.format());
    // The loaded table is widened to 256 entries, so every 8-bit index has a colour; the draws
    // below show the added entries are black.
    EXPECT_EQ(256, loaded.image.colorCount());
    QImage drawn(4, 1, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    // Drawing onto white shows what the out-of-table pixels really paint: black, not white.
    QPainter(&drawn).drawImage(0, 0, loaded.image);
    EXPECT_EQ(qRgb(255, 0, 0), drawn.pixel(0, 0));
    EXPECT_EQ(qRgb(0, 255, 0), drawn.pixel(1, 0));
    EXPECT_EQ(qRgb(0, 0, 0), drawn.pixel(2, 0));
    EXPECT_EQ(qRgb(0, 0, 0), drawn.pixel(3, 0));
}

TEST(ReadThemeBitmap, WhatIsNoBitmapIsInvalid) {
    // Empty input, a GIF signature, and "BM" with one stray byte, which is too short for any
    // header.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("GIF89a"), QByteArray("BM\x10")}) {
        SCOPED_TRACE(bytes.toStdString());
        // A copy, because QBuffer needs a QByteArray it can point at, and the loop value is const.
        QByteArray copy = bytes;
        QBuffer device(&copy);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        const LoadedBitmap loaded = ReadThemeBitmap(device);
        EXPECT_EQ(BitmapFault::Invalid, loaded.fault);
        EXPECT_TRUE(loaded.image.isNull());
    }
}

}  // namespace
