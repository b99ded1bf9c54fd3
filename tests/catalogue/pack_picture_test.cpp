// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/pack_picture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "audit_fixtures.h"
#include "catalogue/rom_directories.h"

using namespace audit_fixtures;

namespace {

TEST(PackPicture, TheFirstPictureByNameWithinTheSizeLimit) {
    struct Case {
        const char* name;
        std::vector<PackPictureEntry> entries;
        std::optional<size_t> chosen;
    };
    const Case cases[] = {
        {"no picture", {{"song.vgm", 10}, {"readme.txt", 10}}, std::nullopt},
        {"by name, not by place", {{"title.png", 10}, {"cover.jpg", 10}}, 1},
        {"letter case of names and extensions is ignored",
         {{"b.PNG", 10}, {"A.JPEG", 10}, {"c.jpg", 10}},
         1},
        {"a folder part counts in the name", {{"z.png", 10}, {"art/z.png", 10}}, 1},
        {"a folder is no picture", {{"a.png/", 0}, {"b.png", 10}}, 1},
        {"only the extension makes a picture",
         {{"png", 10}, {".png", 10}, {"x.pngx", 10}},
         std::nullopt},
        {"a picture over the limit is passed over", {{"a.png", 101}, {"b.png", 100}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.chosen, FirstPackPicture(c.entries, 100));
    }
}

TEST(PackPicture, ReadsTheChosenPicturesBytesFromTheZip) {
    QTemporaryDir dir;
    const std::string path = JoinPath(dir.path().toStdString(), "set.zip");
    ASSERT_TRUE(WriteZip(path, {{"song.vgm", "music"},
                                {"shots/title.png", "the title screen"},
                                {"Cover.jpg", "the cover, a larger picture"}}));
    const std::optional<PackPicture> picture = ReadPackPicture(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ("Cover.jpg", picture->name);
    EXPECT_EQ(QByteArray("the cover, a larger picture"), picture->bytes);

    // Over the limit, the next picture is taken.
    const std::optional<PackPicture> smaller = ReadPackPicture(path, 20);
    ASSERT_TRUE(smaller);
    EXPECT_EQ("shots/title.png", smaller->name);
}

TEST(PackPicture, NothingFromAZipWithoutPicturesOrNoZipAtAll) {
    QTemporaryDir dir;
    const std::string plain = JoinPath(dir.path().toStdString(), "plain.zip");
    ASSERT_TRUE(WriteZip(plain, {{"song.vgm", "music"}}));
    EXPECT_FALSE(ReadPackPicture(plain));
    const std::string garbage = JoinPath(dir.path().toStdString(), "garbage.zip");
    WriteBytes(garbage, "PK\x03\x04 no zip");
    EXPECT_FALSE(ReadPackPicture(garbage));
    EXPECT_FALSE(ReadPackPicture(JoinPath(dir.path().toStdString(), "none.zip")));
}

}  // namespace
