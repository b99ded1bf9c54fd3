// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_locations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Paths in FileLocations are compared in this form: the locally encoded path followed by a slash.
std::string Folder(const QString& path) { return QFile::encodeName(path).toStdString() + "/"; }

// Opening for writing creates the file empty; on failure the assertion is recorded and only this
// helper returns, not the calling test.
void Touch(const QString& path) { ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly)); }

// A program folder and a home of its own: the desktop's folders point into
// the temporary folder, the music folder through user-dirs.dirs.
class FileLocationsTest : public ::testing::Test {
protected:
    // The config and data homes point into the temporary folder, so no real user folder is read or
    // made. The music folder comes from the written user-dirs.dirs line, set to tunes here.
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        program_ = temp_.filePath("program");
        ASSERT_TRUE(QDir().mkpath(program_));
        ASSERT_TRUE(QDir().mkpath(temp_.filePath("config")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp_.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(temp_.filePath("data")));
        QFile dirs(temp_.filePath("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_MUSIC_DIR=\"" + QFile::encodeName(temp_.filePath("tunes")) + "\"\n");
    }
    // The variables are removed, not restored to any earlier values.
    void TearDown() override {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    QTemporaryDir temp_;
    QString program_;
};

TEST_F(FileLocationsTest, AWritableFolderWithTheMarkerOrSettingsKeepsEverything) {
    // Either file on its own makes a writable folder portable; a fresh folder for each name keeps
    // the two files apart.
    for (const char* name : {"portable", "wicket.ini"}) {
        SCOPED_TRACE(name);
        QTemporaryDir folder;
        Touch(folder.filePath(name));
        const FileLocations locations = LocateFiles(folder.path());
        EXPECT_TRUE(locations.portable);
        const std::string own = Folder(folder.path());
        EXPECT_EQ(own, locations.program_folder);
        EXPECT_EQ(own, locations.settings_folder);
        EXPECT_EQ(own, locations.status_folder);
        EXPECT_EQ(std::vector<std::string>{own}, locations.data_folders);
        // In portable mode the WAV path stays relative.
        EXPECT_EQ("waves", locations.default_wav_path);
    }
}

TEST_F(FileLocationsTest, AnInstalledFolderFollowsTheDesktopsFolders) {
    const FileLocations locations = LocateFiles(program_);
    EXPECT_FALSE(locations.portable);
    EXPECT_EQ(Folder(program_), locations.program_folder);
    // When installed, settings go under the config home and status under the data home, each in a
    // wicket folder.
    EXPECT_EQ(Folder(temp_.filePath("config/wicket")), locations.settings_folder);
    EXPECT_EQ(Folder(temp_.filePath("data/wicket")), locations.status_folder);
    // The user's lists and themes come before the installed ones.
    EXPECT_EQ((std::vector<std::string>{Folder(temp_.filePath("data/wicket")), Folder(program_)}),
              locations.data_folders);
    // The default WAV path is the music folder from user-dirs.dirs with Wicket appended.
    EXPECT_EQ(QFile::encodeName(temp_.filePath("tunes/Wicket")).toStdString(),
              locations.default_wav_path);
}

TEST_F(FileLocationsTest, AReadOnlyFolderIsNotPortableEvenWithSettings) {
    Touch(program_ + "/wicket.ini");
    const QByteArray path = QFile::encodeName(program_);
    ASSERT_EQ(0, ::chmod(path.constData(), 0555));
    // A user such as root can still write after chmod 0555. The mode is put back before any skip,
    // so the temporary folder can still be removed.
    const bool writable_anyway = ::access(path.constData(), W_OK) == 0;
    const bool portable = LocateFiles(program_).portable;
    ::chmod(path.constData(), 0755);
    if (writable_anyway) GTEST_SKIP() << "this user writes read-only folders";
    EXPECT_FALSE(portable);
}

TEST_F(FileLocationsTest, TheFoldersWrittenAreMadeOrNamedOnce) {
    const FileLocations locations = DesktopLocations(program_);
    EXPECT_EQ("", PrepareWritableFolders(locations));
    EXPECT_TRUE(QFileInfo(temp_.filePath("config/wicket")).isDir());
    EXPECT_TRUE(QFileInfo(temp_.filePath("data/wicket")).isDir());

    // A file where a folder should be: no one can make the folder.
    Touch(temp_.filePath("blocked"));
    // Settings and status name the same folder, which cannot be made, so the message must mention
    // it exactly once: find and rfind agree only when it occurs a single time.
    FileLocations blocked = locations;
    blocked.settings_folder = Folder(temp_.filePath("blocked/wicket"));
    blocked.status_folder = blocked.settings_folder;
    const std::string message = PrepareWritableFolders(blocked);
    EXPECT_NE(std::string::npos, message.find(blocked.settings_folder)) << message;
    EXPECT_EQ(message.find(blocked.settings_folder), message.rfind(blocked.settings_folder));
}

// Folders are searched in order. mine.lst is in both, so the user's folder wins; theirs.lst is
// only in the installed one. A file in neither gives the last folder, and an empty list gives an
// empty string.
TEST_F(FileLocationsTest, TheFirstFolderHoldingAFileWinsElseTheLast) {
    const std::string user = Folder(temp_.filePath("user"));
    const std::string installed = Folder(program_);
    ASSERT_TRUE(QDir().mkpath(temp_.filePath("user/lists/en")));
    ASSERT_TRUE(QDir().mkpath(program_ + "/lists/en"));
    Touch(temp_.filePath("user/lists/en/mine.lst"));
    Touch(program_ + "/lists/en/mine.lst");
    Touch(program_ + "/lists/en/theirs.lst");
    const std::vector<std::string> folders{user, installed};
    EXPECT_EQ(user, FirstFolderHolding(folders, "lists/en/mine.lst"));
    EXPECT_EQ(installed, FirstFolderHolding(folders, "lists/en/theirs.lst"));
    EXPECT_EQ(installed, FirstFolderHolding(folders, "lists/en/nobody.lst"));
    EXPECT_EQ("", FirstFolderHolding({}, "lists/en/mine.lst"));
}

}  // namespace
