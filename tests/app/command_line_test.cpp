// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    int exit_code;
    const char* in_stdout;
    const char* in_stderr;
};

// The real program answers without a window and without the single-instance
// socket: a private runtime folder shows that no socket was made.
TEST(CommandLine, AnswersAndEndsBeforeAnyWindow) {
    const CommandLineCase cases[] = {
        {"version", {"--version"}, 0, "Wicket v", ""},
        {"help", {"--help"}, 0, "--version", ""},
        {"unknown option", {"--no-such-option"}, 2, "", "no-such-option"},
        {"stray argument", {"alphsqd"}, 2, "", "unexpected argument 'alphsqd'"},
        {"load without a set", {"--load"}, 2, "", "load"},
        {"load of an empty name", {"--load", ""}, 2, "", "is not a ROM set name"},
        {"load of a path", {"--load", "../alphsqd"}, 2, "", "is not a ROM set name"},
        {"load of two lines", {"--load", "a\nraise"}, 2, "", "is not a ROM set name"},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime_folder;
        ASSERT_TRUE(runtime_folder.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_folder.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(WICKET_EXECUTABLE, c.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
        EXPECT_EQ(c.exit_code, program.exitCode());
        EXPECT_TRUE(QString::fromUtf8(program.readAllStandardOutput()).contains(c.in_stdout));
        EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains(c.in_stderr));
        EXPECT_TRUE(QDir(runtime_folder.path()).isEmpty());
    }
}

}  // namespace
