// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "resources/program_icon.h"
#include "resources/program_icon_art.h"

namespace {

// Every size the icon theme gets is compiled into the program, drawn: a
// transparent corner and an opaque tile.
TEST(ProgramIcon, CarriesEverySizeDrawn) {
    const QIcon icon = ProgramIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : kProgramIconSizes) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(QSize(size, size), image.size());
        EXPECT_EQ(0, qAlpha(image.pixel(0, 0)));
        EXPECT_EQ(255, qAlpha(image.pixel(size / 2, size / 2)));
    }
}

}  // namespace
