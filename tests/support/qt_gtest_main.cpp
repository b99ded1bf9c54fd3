// SPDX-License-Identifier: GPL-3.0-or-later
// main() for GoogleTest binaries that create widgets: a QApplication on the
// offscreen platform, with message boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include "platform/message_boxes.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageBoxes::RecordForTesting(true);
    // The windows under test keep their files beside the test program, as a
    // portable copy does, never in the user's own folders.
    QFile(QCoreApplication::applicationDirPath() + "/portable").open(QIODevice::WriteOnly);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
