// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "audit_window_library.h"
#include "catalogue/rom_info_window.h"
#include "find_widget.h"

using namespace audit_fixtures;

namespace {

// A picture 40 x 20, a red left half and a blue right half, in `format`.
std::string PictureBytes(const char* format) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x) image.setPixelColor(x, y, Qt::blue);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes.toStdString();
}

// shown: a PNG beside its music; jpeg: a JPEG; plain: music only; broken:
// a "picture" that is no image; gone: no zip.
class RomInfoPicture : public ::testing::Test {
protected:
    void SetUp() override {
        library_.WriteZip("shown.zip", {{"a.vgm", "a"}, {"title.png", PictureBytes("PNG")}});
        library_.WriteZip("jpeg.zip", {{"a.vgm", "a"}, {"cover.jpg", PictureBytes("JPEG")}});
        library_.WriteZip("plain.zip", {{"a.vgm", "a"}});
        library_.WriteZip("broken.zip", {{"a.vgm", "a"}, {"title.png", "not a picture"}});
        form_ = std::make_unique<RomInfoWindow>(library_.program, &library_.owner);
    }

    QLabel* Picture() { return Find<QLabel>(*form_, "picture_label_"); }

    AuditProgram library_{{{.zip = "shown", .roms = {RomOf("a.vgm", "a")}},
                           {.zip = "jpeg", .roms = {RomOf("a.vgm", "a")}},
                           {.zip = "plain", .roms = {RomOf("a.vgm", "a")}},
                           {.zip = "broken", .roms = {RomOf("a.vgm", "a")}},
                           {.zip = "gone", .roms = {RomOf("a.vgm", "a")}}}};
    std::unique_ptr<RomInfoWindow> form_;
};

TEST_F(RomInfoPicture, APictureInTheZipShowsBesideTheFilesScaledToFit) {
    const QSize without_picture = form_->size();
    const QRect files = Find<QTreeWidget>(*form_, "rom_file_table_")->geometry();
    for (const int game : {0, 1}) {
        SCOPED_TRACE(game);
        form_->AuditSetDetailed(game);
        ASSERT_FALSE(Picture()->isHidden());
        const QRect place = Picture()->geometry();
        EXPECT_GT(place.left(), files.right()) << "right of the file list";
        EXPECT_TRUE(form_->rect().contains(place));
        EXPECT_GT(form_->width(), without_picture.width());
        EXPECT_EQ(without_picture.height(), form_->height());
        EXPECT_EQ(files, Find<QTreeWidget>(*form_, "rom_file_table_")->geometry());

        // Scaled to the place's width, keeping 2:1, the halves still apart.
        const QImage shown = Picture()->pixmap().toImage();
        const QSize logical = shown.deviceIndependentSize().toSize();
        EXPECT_EQ(place.width(), logical.width());
        EXPECT_NEAR(logical.width() / 2.0, logical.height(), 1.0);
        EXPECT_GT(shown.pixelColor(2, shown.height() / 2).red(), 200);
        EXPECT_GT(shown.pixelColor(shown.width() - 3, shown.height() / 2).blue(), 200);
    }
}

TEST_F(RomInfoPicture, WithoutAPictureTheWindowKeepsItsLayout) {
    const QSize design = form_->size();
    for (const int game : {0, 2, 3, 4}) {
        SCOPED_TRACE(game);
        form_->AuditSetDetailed(game);
        const bool picture = game == 0;
        EXPECT_EQ(picture, !Picture()->isHidden());
        if (!picture) {
            EXPECT_EQ(design, form_->size());
        }
    }
}

}  // namespace
