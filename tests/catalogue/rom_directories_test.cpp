// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

#include "audit_fixtures.h"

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

TEST(RomDirectories, FirstDirectoryHoldingTheZipWins) {
    QTemporaryDir app;
    const std::vector<std::string> dirs =
        ResolveRomDirectories({"one", "two"}, app.path().toStdString());
    for (const std::string& dir : dirs) std::filesystem::create_directory(dir);
    WriteBytes(JoinPath(dirs[0], "first.zip"), "x");
    WriteBytes(JoinPath(dirs[1], "first.zip"), "x");
    WriteBytes(JoinPath(dirs[1], "second.zip"), "x");
    std::filesystem::create_directory(JoinPath(dirs[0], "folder.zip"));
    const std::string outside = JoinPath(app.path().toStdString(), "outside.zip");
    WriteBytes(outside, "x");
    std::filesystem::create_symlink(outside, JoinPath(dirs[0], "link.zip"));
    std::filesystem::create_symlink("nowhere.zip", JoinPath(dirs[0], "dangling.zip"));
    WriteBytes(JoinPath(dirs[1], "dangling.zip"), "x");
    std::filesystem::create_hard_link(outside, JoinPath(dirs[1], "hard.zip"));
    ASSERT_EQ(0, ::mkfifo(JoinPath(dirs[0], "pipe.zip").c_str(), 0600));

    // `linked`: the file can change without an event in its folder.
    const struct {
        const char* set;
        std::optional<std::string> path;
        bool linked = false;
    } cases[] = {
        {"first", JoinPath(dirs[0], "first.zip")},
        {"second", JoinPath(dirs[1], "second.zip")},
        {"absent", std::nullopt},
        {"folder", std::nullopt},  // a folder named like a zip is not a zip file
        {"pipe", std::nullopt},
        {"link", JoinPath(dirs[0], "link.zip"), true},
        {"dangling", JoinPath(dirs[1], "dangling.zip")},
        {"hard", JoinPath(dirs[1], "hard.zip"), true},
        {"../outside", std::nullopt},
        {"..", std::nullopt},
        {"", std::nullopt},
    };
    const OpenRomDirectories open_dirs(dirs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(c.path, FindSetZip(dirs, c.set));
        const std::optional<FoundZip> found = open_dirs.FindSetZip(c.set);
        EXPECT_EQ(c.path, found ? std::optional(found->path) : std::nullopt);
        // The lookups of the rescan, which give the folder's number instead.
        const auto probe = open_dirs.ProbeSetZip(c.set);
        const auto opened = open_dirs.OpenSetZip(c.set);
        ASSERT_EQ(c.path.has_value(), probe.has_value());
        ASSERT_EQ(c.path.has_value(), opened.has_value());
        if (!c.path) continue;
        EXPECT_EQ(*c.path, JoinPath(dirs[probe->dir], std::string(c.set) + ".zip"));
        EXPECT_EQ(probe->dir, opened->probe.dir);
        EXPECT_EQ(c.linked, probe->linked);
        EXPECT_EQ(c.linked, opened->probe.linked);
        EXPECT_EQ(1u, opened->probe.size_bytes);
        EXPECT_GE(opened->fd, 0);
        ::close(opened->fd);
    }
}

}  // namespace
