// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_directories.h"

#include <QTemporaryDir>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "audit_fixtures.h"
#include "catalogue/zip_folder_index.h"

using namespace audit_fixtures;

namespace {

TEST(RomDirectories, RelativeEntriesAreTakenFromTheProgramFolder) {
    const std::vector<std::string> dirs =
        ResolveRomDirectories({"roms", "/data/roms", "", "more/", "/"}, "/opt/wicket/");
    const std::vector<std::string> expected{"/opt/wicket/roms", "/data/roms", "/opt/wicket/more/",
                                            "/"};
    EXPECT_EQ(expected, dirs);
    EXPECT_EQ("/opt/wicket/more/a.zip", JoinPath(dirs[2], "a.zip"));
    EXPECT_EQ("/a.zip", JoinPath(dirs[3], "a.zip"));
}

std::unique_ptr<ZipFolderIndex> SealedIndex(const std::vector<std::string>& dirs) {
    auto index = std::make_unique<ZipFolderIndex>(dirs);
    index->LookUpFiles();
    index->Seal();
    return index;
}

// The probe of one path per set and the rescan's one read per directory find
// the same zip, with the same size and time, for every name.
TEST(RomDirectories, FirstDirectoryHoldingTheZipWins) {
    QTemporaryDir app;
    const std::vector<std::string> dirs =
        ResolveRomDirectories({"one", "two"}, app.path().toStdString());
    for (const std::string& dir : dirs) std::filesystem::create_directory(dir);
    WriteBytes(JoinPath(dirs[0], "first.zip"), "x");
    WriteBytes(JoinPath(dirs[1], "first.zip"), "xx");
    WriteBytes(JoinPath(dirs[1], "second.zip"), "x");
    std::filesystem::create_directory(JoinPath(dirs[0], "folder.zip"));
    WriteBytes(JoinPath(dirs[1], "folder.zip"), "x");  // the folder above does not hide it
    std::filesystem::create_directory(JoinPath(dirs[0], "onlyfolder.zip"));
    WriteBytes(JoinPath(app.path().toStdString(), "outside.zip"), "x");
    std::filesystem::create_symlink(JoinPath(dirs[1], "second.zip"), JoinPath(dirs[0], "link.zip"));
    std::filesystem::create_symlink(JoinPath(dirs[1], "gone"), JoinPath(dirs[0], "dangling.zip"));
    WriteBytes(JoinPath(dirs[0], "...zip"), "x");
    WriteBytes(JoinPath(dirs[0], "back\\slash.zip"), "x");
    WriteBytes(JoinPath(dirs[0], ".zip"), "x");
    WriteBytes(JoinPath(dirs[0], "upper.ZIP"), "x");

    const struct {
        const char* set;
        std::optional<std::string> path;
    } cases[] = {
        {"first", JoinPath(dirs[0], "first.zip")},
        {"second", JoinPath(dirs[1], "second.zip")},
        {"folder", JoinPath(dirs[1], "folder.zip")},
        {"link", JoinPath(dirs[0], "link.zip")},
        {"absent", std::nullopt},
        {"onlyfolder", std::nullopt},  // a folder named like a zip is not a zip file
        {"dangling", std::nullopt},
        {"../outside", std::nullopt},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"back\\slash", std::nullopt},
        {"", std::nullopt},
        {"upper", std::nullopt},
    };
    const auto index = SealedIndex(dirs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(c.path, FindSetZip(dirs, c.set));
        const std::optional<FoundZip> probed = FindSetZipFile(dirs, c.set);
        const FoundZip* listed = index->Find(c.set);
        ASSERT_EQ(probed.has_value(), listed != nullptr);
        if (!listed) continue;
        EXPECT_EQ(probed->path, listed->path);
        EXPECT_EQ(probed->size_bytes, listed->size_bytes);
        EXPECT_EQ(probed->modified_ns, listed->modified_ns);
    }
}

TEST(RomDirectories, AnIndexOfMissingOrEmptyDirectoriesFindsNothing) {
    QTemporaryDir app;
    const std::vector<std::string> dirs =
        ResolveRomDirectories({"empty", "absent"}, app.path().toStdString());
    std::filesystem::create_directory(dirs[0]);
    EXPECT_EQ(nullptr, SealedIndex(dirs)->Find("any"));
    EXPECT_EQ(nullptr, SealedIndex({})->Find("any"));
}

}  // namespace
