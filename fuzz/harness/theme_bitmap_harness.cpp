// SPDX-License-Identifier: GPL-3.0-or-later
// A theme's BMP files: decoded, then used the way the player uses each of
// them: as the back picture, the digit strip, the level strip and the icon
// strip, whatever their size and pixel format.
#include <QBuffer>
#include <QPainter>

#include "fuzz_targets.h"
#include "player/digit_compose.h"
#include "player/meter_columns.h"
#include "player/theme_bitmap.h"
#include "theme_harness_common.h"

namespace {

// Where the switch icons sit in the icon strip, and their size.
constexpr int32_t kIconCells[] = {0, 22, 44, 66, 88, 110};
// Six icon cells, each 22 pixels wide, laid side by side from x 0 to x 110.
constexpr int32_t kIconWidth = 22;
constexpr int32_t kIconHeight = 28;

// The canvas is always 377 x 161 and pre-filled grey. The decoded picture is drawn at the top
// left: a smaller one leaves grey around it, and a larger one is clipped. Either way the display
// code gets a picture of the player's size.
QImage BackPicture(const QImage& picture) {
    QImage back(377, 161, QImage::Format_RGB888);
    back.fill(PlatformColor(0xA0A0A0));
    QPainter painter(&back);
    painter.drawImage(0, 0, picture);
    return back;
}

// The strip is first converted to RGB32, as the meter bench does. The row pairs include a negative
// value and values at and past 143, so edge rows are exercised. After every compose, at both strip
// positions, the column must keep its fixed meter size.
bool ComposeMeter(const QImage& level_strip) {
    const QImage strip = level_strip.convertToFormat(QImage::Format_RGB32);
    QImage column = NewMeterColumn();
    const MeterColumnRows rows[] = {{145, -1}, {0, 0}, {72, 10}, {100, 143}, {1, 144}};
    for (const MeterColumnRows& row : rows) {
        for (const int32_t strip_x : {kLeftStripX, kRightStripX}) {
            ComposeMeterColumn(column, strip, strip_x, row);
            if (column.size() != QSize(kMeterColumnWidth, kMeterColumnHeight)) return false;
        }
    }
    return true;
}

// QImage::copy returns an image of the requested size even when the area reaches past the picture.
// A strip narrower than 132 pixels or shorter than 28 must therefore still give 22 x 28 cells.
bool CutIcons(const QImage& icons) {
    for (const int32_t cell_x : kIconCells) {
        if (icons.copy(cell_x, 0, kIconWidth, kIconHeight).size() != QSize(kIconWidth, kIconHeight))
            return false;
    }
    return true;
}

}  // namespace

// A read with a fault passes only as Invalid and with no image. A successful read must give an
// image. That image is then used as back picture, digit strip, level strip and icon strip.
std::string FuzzThemeBitmap(std::string_view input) {
    // fromRawData wraps the fuzzer's bytes without copying them. It stays valid because `input`
    // outlives `bytes` within this call.
    QByteArray bytes = QByteArray::fromRawData(input.data(), static_cast<qsizetype>(input.size()));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const LoadedBitmap loaded = ReadThemeBitmap(device);
    if (loaded.fault) {
        if (*loaded.fault != BitmapFault::Invalid) return "an unreadable BMP is not Invalid";
        if (!loaded.image.isNull()) return "a faulty BMP came with an image";
        return {};
    }
    const QImage& image = loaded.image;
    if (image.isNull()) return "a BMP without fault but without image";

    const QImage back = BackPicture(image);
    DisplayTheme theme;
    if (!ComposeSampleDisplays(back, image, theme)) return "a display of the wrong size";
    // The flags accumulate: the second pass is digit blending alone, and the third is digit
    // blending with subtract blending.
    theme.DIGIT_BLEND = true;
    if (!ComposeSampleDisplays(back, image, theme)) return "a blended display of the wrong size";
    theme.SUBTRACT_BLEND = true;
    if (!ComposeSampleDisplays(back, image, theme)) return "a subtracted display of the wrong size";
    if (!ComposeMeter(image)) return "a meter column of the wrong size";
    if (!image.isNull() && !CutIcons(image)) return "an icon of the wrong size";
    return {};
}
