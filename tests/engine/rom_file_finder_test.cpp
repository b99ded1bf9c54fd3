// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rom_file_finder.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace fs = std::filesystem;

namespace {

constexpr char kGuard = '\xA5';
constexpr int32_t kGuardBytes = 16;

// The engine's name buffer of `capacity` bytes, followed by guard bytes that
// must never change.
class NameBuffer {
public:
    NameBuffer(const std::string& name, int32_t capacity)
        : capacity_(capacity), bytes_(static_cast<size_t>(capacity + kGuardBytes), kGuard) {
        std::memcpy(bytes_.data(), name.c_str(),
                    std::min(name.size() + 1, static_cast<size_t>(capacity)));
    }
    char* data() { return bytes_.data(); }
    int32_t capacity() const { return capacity_; }
    std::string Text() const { return std::string(bytes_.data()); }
    const std::vector<char>& Bytes() const { return bytes_; }
    bool GuardsIntact() const {
        return std::all_of(bytes_.begin() + capacity_, bytes_.end(),
                           [](char c) { return c == kGuard; });
    }

private:
    int32_t capacity_;
    std::vector<char> bytes_;
};

// A program folder with a "roms" folder, and a second ROM folder elsewhere.
class FindRomFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_cwd_ = fs::current_path();
        fs::create_directory(AppDir() + "roms");
    }
    void TearDown() override { fs::current_path(saved_cwd_); }

    std::string AppDir() const { return app_.path().toStdString() + "/"; }
    std::string Second() const { return second_.path().toStdString(); }
    void Touch(const std::string& path) const {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "zip";
    }
    bool InAppDir() const { return fs::equivalent(fs::current_path(), AppDir()); }

    QTemporaryDir app_;
    QTemporaryDir second_;
    fs::path saved_cwd_;
};

TEST_F(FindRomFileTest, FileOnlyInSecondDirectoryGivesItsPath) {
    Touch(Second() + "/game.zip");
    NameBuffer buffer("game.zip", 1024);

    const RomFileAnswer answer =
        FindRomFile(buffer.data(), buffer.capacity(), {"roms", Second()}, AppDir());

    EXPECT_EQ(1, answer.found);
    EXPECT_EQ(Second() + "/game.zip", buffer.Text());
    EXPECT_EQ(Second() + "/game.zip", answer.last_rom_name);
    EXPECT_TRUE(InAppDir());
}

TEST_F(FindRomFileTest, FirstDirectoryWinsWithAPathRelativeToTheProgram) {
    Touch(AppDir() + "roms/game.zip");
    Touch(Second() + "/game.zip");
    NameBuffer buffer("game.zip", 1024);

    const RomFileAnswer answer =
        FindRomFile(buffer.data(), buffer.capacity(), {"roms", Second()}, AppDir());

    EXPECT_EQ(1, answer.found);
    EXPECT_EQ("roms/game.zip", buffer.Text());
    EXPECT_EQ("roms/game.zip", answer.last_rom_name);
    ASSERT_TRUE(InAppDir());
    EXPECT_TRUE(fs::is_regular_file(buffer.Text()));
}

TEST_F(FindRomFileTest, MissingFileLeavesTheBufferAndNamesTheRequest) {
    fs::create_directory(AppDir() + "roms/game.zip");  // a folder is no ROM file
    NameBuffer buffer("game.zip", 64);
    const std::vector<char> before = buffer.Bytes();

    const RomFileAnswer answer =
        FindRomFile(buffer.data(), buffer.capacity(), {"roms", Second()}, AppDir());

    EXPECT_EQ(0, answer.found);
    EXPECT_EQ(before, buffer.Bytes());
    EXPECT_EQ("game.zip", answer.last_rom_name);
    EXPECT_TRUE(InAppDir());
}

TEST_F(FindRomFileTest, NamesThatAreNotPlainFileNamesAreNeverFound) {
    Touch(AppDir() + "roms/sub/game.zip");
    Touch(AppDir() + "roms/game.zip");
    Touch(AppDir() + "top.zip");
    Touch(Second() + "/game.zip");
    const std::string names[] = {
        "",
        ".",
        "..",
        "sub/game.zip",
        "../top.zip",
        Second() + "/game.zip",
        "..\\top.zip",
        "sub\\game.zip",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        NameBuffer buffer(name, 1024);
        const std::vector<char> before = buffer.Bytes();

        const RomFileAnswer answer =
            FindRomFile(buffer.data(), buffer.capacity(), {"roms", Second()}, AppDir());

        EXPECT_EQ(0, answer.found);
        EXPECT_EQ(before, buffer.Bytes());
        EXPECT_EQ(name, answer.last_rom_name);
    }
}

TEST_F(FindRomFileTest, EmptyDirectoryEntryIsSkipped) {
    // An empty entry would otherwise mean the root or the current folder.
    Touch(AppDir() + "game.zip");
    NameBuffer missing("game.zip", 64);
    EXPECT_EQ(0, FindRomFile(missing.data(), missing.capacity(), {"", "roms"}, AppDir()).found);

    Touch(Second() + "/game.zip");
    NameBuffer found("game.zip", 1024);
    EXPECT_EQ(1, FindRomFile(found.data(), found.capacity(), {"", Second()}, AppDir()).found);
    EXPECT_EQ(Second() + "/game.zip", found.Text());
}

TEST_F(FindRomFileTest, PathThatDoesNotFitTheBufferCountsAsNotThere) {
    Touch(AppDir() + "long_rom_folder/g.zip");
    Touch(AppDir() + "r/g.zip");
    const std::vector<std::string> rom_path = {"long_rom_folder", "r"};
    const int32_t long_size = static_cast<int32_t>(std::strlen("long_rom_folder/g.zip")) + 1;
    const int32_t short_size = static_cast<int32_t>(std::strlen("r/g.zip")) + 1;
    struct Case {
        int32_t capacity;
        int32_t found;
        std::string text;
    };
    const Case cases[] = {
        {long_size, 1, "long_rom_folder/g.zip"},
        {long_size - 1, 1, "r/g.zip"},
        {short_size, 1, "r/g.zip"},
        {short_size - 1, 0, "g.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        NameBuffer buffer("g.zip", c.capacity);

        const RomFileAnswer answer = FindRomFile(buffer.data(), c.capacity, rom_path, AppDir());

        EXPECT_EQ(c.found, answer.found);
        EXPECT_EQ(c.text, buffer.Text());
        EXPECT_EQ(c.text, answer.last_rom_name);
        EXPECT_TRUE(buffer.GuardsIntact());
    }
}

TEST_F(FindRomFileTest, NameWithoutTerminatorInsideTheBufferIsNotFound) {
    Touch(AppDir() + "roms/game.zip");
    Touch(AppDir() + "roms/gam");
    NameBuffer buffer("game.zip", 3);  // "gam" fills the buffer; no terminator

    const RomFileAnswer answer = FindRomFile(buffer.data(), 3, {"roms"}, AppDir());

    EXPECT_EQ(0, answer.found);
    EXPECT_EQ("gam", answer.last_rom_name);
    EXPECT_TRUE(buffer.GuardsIntact());
}

}  // namespace
