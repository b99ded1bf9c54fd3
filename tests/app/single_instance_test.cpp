#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString UniqueName() {
    return QStringLiteral("wicket-test-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch());
}

TEST(SingleInstance, SecondAcquireAsksTheFirstToRaise) {
    const QString name = UniqueName();
    SingleInstance first(name);
    ASSERT_TRUE(first.Acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    SingleInstance second(name);
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(raised.wait(2000));
    EXPECT_EQ(1, raised.count());
}

TEST(SingleInstance, StaleSocketOfACrashedInstanceIsReplaced) {
    const QString name = UniqueName();
    const QString path = QDir::tempPath() + "/" + name;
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

    SingleInstance instance(name);
    EXPECT_TRUE(instance.Acquire());
}

// Two real programs from an app folder of their own, with the recording engine.
TEST(SingleInstance, SecondProgramEndsAtOnceAndTheFirstRunsOnUntilTerminated) {
    QTemporaryDir socket_dir;
    QTemporaryDir app_dir;
    const QString program = app_dir.filePath("wicket");
    ASSERT_TRUE(QFile::copy(WICKET_EXECUTABLE, program));
    ASSERT_TRUE(QFile::copy(RECORDING_ENGINE, app_dir.filePath("libarcsnd.so")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", socket_dir.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    const QString socket_path = socket_dir.path() + "/" + SingleInstance::DefaultName();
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
