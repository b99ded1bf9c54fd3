// SPDX-License-Identifier: GPL-3.0-or-later
// WAV logging with the real engine: the file of a played song, its name and
// its contents.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "find_widget.h"
#include "player/player_window.h"

namespace {

uint32_t U32At(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
uint16_t U16At(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A whole 16-bit stereo PCM file of `sample_rate` Hz with sound in it;
// returns its frames.
int64_t ExpectWavFileWithSound(const QByteArray& bytes, uint32_t sample_rate) {
    constexpr qsizetype kHeaderBytes = 44;
    if (bytes.size() < kHeaderBytes) {
        ADD_FAILURE() << "only " << bytes.size() << " bytes";
        return 0;
    }
    EXPECT_EQ(QByteArray("RIFF"), bytes.mid(0, 4));
    EXPECT_EQ(static_cast<uint32_t>(bytes.size() - 8), U32At(bytes, 4));
    EXPECT_EQ(QByteArray("WAVEfmt "), bytes.mid(8, 8));
    EXPECT_EQ(16u, U32At(bytes, 16));
    EXPECT_EQ(1, U16At(bytes, 20));  // PCM
    EXPECT_EQ(2, U16At(bytes, 22));  // channels
    EXPECT_EQ(sample_rate, U32At(bytes, 24));
    EXPECT_EQ(sample_rate * 4, U32At(bytes, 28));  // bytes per second
    EXPECT_EQ(4, U16At(bytes, 32));                // bytes per frame
    EXPECT_EQ(16, U16At(bytes, 34));               // bits per sample
    EXPECT_EQ(QByteArray("data"), bytes.mid(36, 4));
    const uint32_t data_bytes = U32At(bytes, 40);
    EXPECT_EQ(static_cast<uint32_t>(bytes.size() - kHeaderBytes), data_bytes);
    EXPECT_GT(data_bytes, 0u);
    EXPECT_EQ(0u, data_bytes % 4);
    bool sound = false;
    for (qsizetype at = kHeaderBytes; at + 1 < bytes.size() && !sound; at += 2)
        sound = qFromLittleEndian<qint16>(bytes.constData() + at) != 0;
    EXPECT_TRUE(sound) << "only silence";
    return (bytes.size() - kHeaderBytes) / 4;
}

struct WavCase {
    const char* name;
    const char* zip;
    bool user_wav_filename;
    const char* file;  // in WAV_PATH
};

void PrintTo(const WavCase& c, std::ostream* out) { *out << c.file; }

class WavLogging : public EndToEnd, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavLogging, RecordsThePlayedSongUnderItsName) {
    const WavCase& c = GetParam();
    program_->settings.USER_WAV_FILENAME = c.user_wav_filename;
    ASSERT_EQ("waves", program_->settings.WAV_PATH);
    LoadGame(c.zip);
    ASSERT_TRUE(WaitForGameReady());

    Click(Find<QToolButton>(Player(), "record_button_"));
    ASSERT_TRUE(Find<QToolButton>(Player(), "record_button_")->isChecked());
    EXPECT_TRUE(State().WavLogging);
    EXPECT_EQ(QString("Wicket v0.5.6 - [Wave Logging]"), Player().windowTitle());
    EXPECT_FALSE(State().Playing);
    EXPECT_TRUE(QFileInfo(AppPath("waves")).isDir());

    QTest::qWait(300);  // halted: the engine's buffer settles
    const int64_t frames_at_play = events_->AudioFrames();
    Click(Find<QToolButton>(Player(), "play_button_"));
    ASSERT_TRUE(OutputRuns(100));  // about a second
    const int64_t frames_at_stop = events_->AudioFrames();
    Click(Find<QToolButton>(Player(), "stop_button_"));
    Click(Find<QToolButton>(Player(), "record_button_"));
    EXPECT_FALSE(State().WavLogging);
    EXPECT_EQ(QString("Wicket v0.5.6"), Player().windowTitle());
    QTest::qWait(300);
    const int64_t frames_after = events_->AudioFrames();

    // One file only: neither the stop nor the release starts another.
    const QDir waves(AppPath("waves"));
    ASSERT_EQ(QStringList{c.file}, waves.entryList(QDir::Files));
    QFile file(waves.filePath(c.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const int64_t frames = ExpectWavFileWithSound(file.readAll(), 44100);
    // Every block delivered before the stop is in the file, and nothing that
    // was never delivered.
    EXPECT_GE(frames, frames_at_stop - frames_at_play);
    EXPECT_LE(frames, frames_after - frames_at_play);
}

// alphsqd starts with song 3, the first song line of its list, "Prologue";
// fireice has no list, so its pattern is not used, and starts with song 7.
INSTANTIATE_TEST_SUITE_P(
    EndToEnd, WavLogging,
    ::testing::Values(WavCase{"DefaultForm", "alphsqd", false, "alphsqd-003.wav"},
                      WavCase{"UserPattern", "alphsqd", true,
                              "001 Alpha Squadron (alphsqd) [#003] Prologue.wav"},
                      WavCase{"UserPatternWithoutList", "fireice", true, "fireice-007.wav"}),
    [](const ::testing::TestParamInfo<WavCase>& info) { return info.param.name; });

// Loading another game ends logging before that game starts to play.
TEST_F(EndToEnd, LoadingAnotherGameEndsWavLogging) {
    LoadGame("alphsqd");
    ASSERT_TRUE(WaitForGameReady());
    Click(Find<QToolButton>(Player(), "record_button_"));
    Click(Find<QToolButton>(Player(), "play_button_"));
    ASSERT_TRUE(OutputRuns());

    LoadGame("kngtrd");
    ASSERT_TRUE(WaitForGameReady());
    EXPECT_FALSE(Find<QToolButton>(Player(), "record_button_")->isChecked());
    EXPECT_FALSE(State().WavLogging);
    EXPECT_EQ(QString("Wicket v0.5.6"), Player().windowTitle());
    EXPECT_TRUE(OutputRuns());
    EXPECT_EQ(QStringList{"alphsqd-003.wav"}, QDir(AppPath("waves")).entryList(QDir::Files));
}

// The Japanese lists hold CP932 bytes (Prologue, song 3, is 83 76 83 8D 83 8D
// 81 5B 83 4F). File names on Linux are UTF-8: a name made from such a title
// must be converted, or file managers show it garbled and Qt does not list it
// at all.
TEST_F(EndToEnd, WavNameFromAJapaneseListIsUtf8) {
    EndProgram();
    QFile settings(AppPath("wicket.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("USER_WAV_FILENAME:=ON\r\nLANGUAGE:=JP\r\n");
    settings.close();
    StartProgram();
    ASSERT_EQ("lists/jp/", State().ListFolder);
    LoadGame("alphsqd");
    ASSERT_TRUE(WaitForGameReady());

    Click(Find<QToolButton>(Player(), "record_button_"));
    Click(Find<QToolButton>(Player(), "play_button_"));
    ASSERT_TRUE(OutputRuns(20));
    Click(Find<QToolButton>(Player(), "stop_button_"));
    Click(Find<QToolButton>(Player(), "record_button_"));

    // The names as the file system holds them, whatever their bytes.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(AppPath("waves").toStdString()))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(1u, names.size());
    const QByteArray name = QByteArray::fromStdString(names[0]);
    EXPECT_EQ(name, QString::fromUtf8(name).toUtf8())
        << "not UTF-8: " << name.toHex(' ').toStdString();
    EXPECT_TRUE(name.startsWith("001 "));
    EXPECT_TRUE(name.endsWith("(alphsqd) [#003] \u30d7\u30ed\u30ed\u30fc\u30b0.wav")) << names[0];
}

}  // namespace
