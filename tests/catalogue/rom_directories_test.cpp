// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_directories.h"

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
    WriteBytes(JoinPath(app.path().toStdString(), "outside.zip"), "x");

    const struct {
        const char* set;
        std::optional<std::string> path;
    } cases[] = {
        {"first", JoinPath(dirs[0], "first.zip")},
        {"second", JoinPath(dirs[1], "second.zip")},
        {"absent", std::nullopt},
        {"folder", std::nullopt},  // a folder named like a zip is not a zip file
        {"../outside", std::nullopt},
        {"..", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(c.path, FindSetZip(dirs, c.set));
    }
}

}  // namespace
