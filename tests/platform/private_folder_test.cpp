// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

mode_t ModeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(0, ::lstat(QFile::encodeName(path).constData(), &status));
    return status.st_mode & 07777;
}

// A temporary folder standing for /tmp, with one runtime folder in it.
class PrivateFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        runtime_ = temp_.filePath("runtime");
        ASSERT_TRUE(QDir().mkdir(runtime_));
        ::chmod(QFile::encodeName(runtime_).constData(), 0700);
        own_ = temp_.filePath(QStringLiteral("wicket-%1").arg(getuid()));
    }
    QTemporaryDir temp_;
    QString runtime_;
    QString own_;
};

TEST_F(PrivateFolder, TheRuntimeFolderWhenItIsPrivate) {
    EXPECT_EQ(runtime_, PrivateRuntimeFolder(runtime_, temp_.path(), getuid()));
    EXPECT_FALSE(QFileInfo::exists(own_));
}

TEST_F(PrivateFolder, OtherwiseAFolderOfTheUsersOwnMadePrivate) {
    const struct {
        const char* name;
        QString runtime;
        mode_t runtime_mode;
    } cases[] = {
        {"unset", "", 0700},
        {"relative", "runtime", 0700},
        {"open to others", runtime_, 0755},
        {"missing", temp_.filePath("gone"), 0700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(own_).removeRecursively();
        ::chmod(QFile::encodeName(runtime_).constData(), c.runtime_mode);
        EXPECT_EQ(own_, PrivateRuntimeFolder(c.runtime, temp_.path(), getuid()));
        EXPECT_EQ(0700u, ModeOf(own_));
        // Found again at the next start.
        EXPECT_EQ(own_, PrivateRuntimeFolder(c.runtime, temp_.path(), getuid()));
    }
}

// Someone may have put the folder there first, so that it is theirs to read.
TEST_F(PrivateFolder, AFallbackFolderThatIsNotPrivateIsRefused) {
    ASSERT_TRUE(QDir().mkdir(own_));
    ::chmod(QFile::encodeName(own_).constData(), 0755);
    EXPECT_EQ("", PrivateRuntimeFolder("", temp_.path(), getuid()));

    QDir(own_).removeRecursively();
    ASSERT_TRUE(QFile::link(runtime_, own_));  // a link to a private folder
    EXPECT_EQ("", PrivateRuntimeFolder("", temp_.path(), getuid()));

    // A private folder of another user: made here by this one.
    const uid_t other_user = getuid() + 1;
    const QString others = temp_.filePath(QStringLiteral("wicket-%1").arg(other_user));
    ASSERT_TRUE(QDir().mkdir(others));
    ::chmod(QFile::encodeName(others).constData(), 0700);
    EXPECT_EQ("", PrivateRuntimeFolder("", temp_.path(), other_user));
}

}  // namespace
