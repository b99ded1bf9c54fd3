// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A socket path in a private temporary folder of the test's own.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString SocketPath() const { return folder_.filePath("instance.socket"); }
    QTemporaryDir folder_;
};

TEST_F(SingleInstanceTest, SecondAcquireAsksTheFirstToRaise) {
    SingleInstance first(SocketPath());
    ASSERT_TRUE(first.Acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    SingleInstance second(SocketPath());
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(raised.wait(2000));
    EXPECT_EQ(1, raised.count());
}

TEST_F(SingleInstanceTest, ASetToLoadTravelsWithTheRaiseRequest) {
    SingleInstance first(SocketPath());
    ASSERT_TRUE(first.Acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    QSignalSpy load(&first, &SingleInstance::loadRequested);

    SingleInstance second(SocketPath());
    EXPECT_FALSE(second.Acquire(QString::fromUtf8("Sonic (Mega Drive) \u30bd")));
    EXPECT_TRUE(load.wait(2000));
    EXPECT_EQ(1, raised.count());
    ASSERT_EQ(1, load.count());
    EXPECT_EQ(QString::fromUtf8("Sonic (Mega Drive) \u30bd"), load.first().first().toString());
}

// Whatever reaches the socket is taken only as one of the two requests.
TEST(InstanceRequest, OnlyWellFormedRequestsAreTaken) {
    struct Case {
        QByteArray line;
        std::optional<QString> set;  // nothing: refused; empty: raise only
    };
    const Case cases[] = {
        {"raise\n", QString()},
        {"load alphsqd\n", QString("alphsqd")},
        {InstanceRequestLine(QString::fromUtf8("\u30bd\u30cb\u30c3\u30af")),
         QString::fromUtf8("\u30bd\u30cb\u30c3\u30af")},
        {"raise", std::nullopt},
        {"raise\nraise\n", std::nullopt},
        {"load alphsqd", std::nullopt},
        {"load \n", std::nullopt},
        {"load ../x\n", std::nullopt},
        {"load a\tb\n", std::nullopt},
        {"load \xff\xfe\n", std::nullopt},
        {"load " + QByteArray(kMaxSetNameLength + 1, 'a') + "\n", std::nullopt},
        {"quit\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const std::optional<InstanceRequest> request = ParseInstanceRequest(c.line);
        ASSERT_EQ(c.set.has_value(), request.has_value());
        if (request) {
            EXPECT_EQ(*c.set, request->set_to_load);
        }
    }
    EXPECT_EQ(QByteArray("raise\n"), InstanceRequestLine({}));
}

// The real program asked to load a set while a copy runs hands the set over and ends.
TEST_F(SingleInstanceTest, TheProgramPassesItsSetToTheRunningCopy) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_.path()));
    SingleInstance first(SingleInstance::DefaultSocketPath());
    qputenv("XDG_RUNTIME_DIR", saved);
    ASSERT_TRUE(first.Acquire());
    QSignalSpy load(&first, &SingleInstance::loadRequested);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", folder_.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(WICKET_EXECUTABLE, {"--load", "alphsqd"});
    EXPECT_TRUE(load.wait(10000));
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(0, second.exitCode());
    ASSERT_EQ(1, load.count());
    EXPECT_EQ(QString("alphsqd"), load.first().first().toString());
}

TEST_F(SingleInstanceTest, StaleSocketOfACrashedInstanceIsReplaced) {
    const QString path = SocketPath();
    // A socket bound and never served, as a crashed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    ASSERT_LT(static_cast<size_t>(native.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, native.constData(), native.size());
    ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    SingleInstance instance(path);
    EXPECT_TRUE(instance.Acquire());
}

// The socket is nowhere another user can reach: not in the shared temporary
// folder, and only its owner may connect.
TEST_F(SingleInstanceTest, TheSocketLiesInTheUsersRuntimeFolderForTheUserOnly) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_.path()));
    const QString path = SingleInstance::DefaultSocketPath();
    qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_EQ(folder_.filePath("wicket-v0.5.6.socket"), path);

    SingleInstance instance(path);
    ASSERT_TRUE(instance.Acquire());
    struct stat status {};
    ASSERT_EQ(0, ::stat(QFile::encodeName(path).constData(), &status));
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(0u, status.st_mode & 077);
}

// Copies started at the same moment: exactly one stays, and each of the
// others asks it to raise its window and ends.
TEST(SingleInstance, OfCopiesStartedAtOnceExactlyOneStays) {
    constexpr int kCopies = 3;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir runtime_folder;
        ASSERT_TRUE(runtime_folder.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_folder.path());
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < kCopies; ++i) {
            copies.push_back(std::make_unique<QProcess>());
            copies.back()->setProcessEnvironment(environment);
        }
        for (auto& copy : copies) copy->start(INSTANCE_PROBE, {QString::number(kCopies - 1)});
        int first = 0;
        int second = 0;
        int raised = 0;
        for (auto& copy : copies) {
            ASSERT_TRUE(copy->waitForFinished(30000));
            EXPECT_EQ(0, copy->exitCode());
            const QList<QByteArray> lines = copy->readAllStandardOutput().trimmed().split('\n');
            if (lines.front() == "first") ++first;
            if (lines.front() == "second") ++second;
            raised += static_cast<int>(lines.count("raised"));
        }
        EXPECT_EQ(1, first);
        EXPECT_EQ(kCopies - 1, second);
        EXPECT_EQ(kCopies - 1, raised);
    }
}

// Two real programs from an app folder of their own, with the recording engine.
TEST(SingleInstance, SecondProgramEndsAtOnceAndTheFirstRunsOnUntilTerminated) {
    QTemporaryDir socket_dir;
    QTemporaryDir app_dir;
    const QString program = app_dir.filePath("wicket");
    ASSERT_TRUE(QFile::copy(WICKET_EXECUTABLE, program));
    ASSERT_TRUE(QFile::copy(RECORDING_ENGINE, app_dir.filePath("libarcsnd.so")));
    ASSERT_TRUE(QFile(app_dir.filePath("portable")).open(QIODevice::WriteOnly));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", socket_dir.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    const QString socket_path = socket_dir.filePath("wicket-v0.5.6.socket");
    for (int i = 0; i < 200 && !QFileInfo::exists(socket_path); ++i) QTest::qWait(25);
    ASSERT_TRUE(QFileInfo::exists(socket_path));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {});
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(QProcess::NormalExit, second.exitStatus());
    EXPECT_EQ(0, second.exitCode());
    EXPECT_EQ(QProcess::Running, first.state());

    // A termination request closes the program as its close box would.
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(QProcess::NormalExit, first.exitStatus());
    EXPECT_EQ(0, first.exitCode());
    EXPECT_TRUE(QFileInfo::exists(app_dir.filePath("wicket.ini")));
    if (first.state() != QProcess::NotRunning) first.kill();
}

}  // namespace
