// SPDX-License-Identifier: GPL-3.0-or-later
// Every stored fuzz input (the seed corpus and the inputs that once crashed a
// reader) goes through its target's checks again.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "fuzz_targets.h"

// Lets gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const FuzzTarget& target, std::ostream* os) { *os << target.name; }

namespace {

class FuzzReplayTest : public ::testing::TestWithParam<FuzzTarget> {};

// Returns how many files the folder held.
int ReplayFolder(const FuzzTarget& target, const QString& path) {
    // Each file is read in name order and handed to target.run, whose empty result means every
    // check held; any other text is shown as the failure. A missing folder has no entries and
    // gives a count of 0.
    const QDir folder(path);
    int count = 0;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(folder.filePath(name).toStdString());
        QFile file(folder.filePath(name));
        // A file that fails to open is still run, with empty bytes, and still counted.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(
            "", target.run(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
        ++count;
    }
    return count;
}

TEST_P(FuzzReplayTest, StoredInputsPassTheChecks) {
    const FuzzTarget& target = GetParam();
    const QString name = QString::fromUtf8(target.name.data(), target.name.size());
    // The seed folder must hold at least one input, while the crash folder may be empty or absent.
    const int seeds = ReplayFolder(target, QString(WICKET_FUZZ_DIR "/corpus/") + name);
    EXPECT_GT(seeds, 0) << "no seed inputs for " << target.name;
    ReplayFolder(target, QString(WICKET_FUZZ_DIR "/crashes/") + name);
}

// One test per target, named after target.name, so each name must be unique and valid as a test
// name.
INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplayTest,
                         ::testing::ValuesIn(FuzzTargets().begin(), FuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
