// SPDX-License-Identifier: GPL-3.0-or-later
// An hour of use pressed into minutes: game after game loaded, every song of
// a short track list played by automatic advance (one second each, the last
// one ended by the default play time with a fade), themes switched and songs
// recorded (the files deleted again), all in one process. Prints the resident
// size minute by minute and fails when it keeps growing after the first
// minute. Run it through scripts/soak; SOAK_MINUTES gives the length.
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "demo_list.h"
#include "e2e_fixture.h"
#include "find_widget.h"
#include "platform/ticks.h"
#include "player/player_window.h"

namespace {

// Sets whose zips load; fireice, neonrun and thedge have no demo list.
const std::vector<std::string> kGames = {"alphsqd", "kngtrd",  "starlnc", "ridgerac", "zenithx",
                                         "pixpuzl", "fireice", "thedge",  "neonrun",  "wavesurf"};
const std::vector<QString> kThemes = {"Amber", "Frost", "Neon Grid", ""};
constexpr int kSongsPerList = 6;
constexpr double kAllowedGrowth = 1.25;

// The resident size of this process in MB, from /proc/self/status.
double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

struct Row {
    int minute = 0;
    int64_t songs = 0;
    int64_t loads = 0;
    double rss_mb = 0.0;
};

class Soak : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        if (HasFatalFailure()) return;
        // Every list is replaced by a quick one. The demo list is kept beside
        // it until the end (an empty copy: there was none), so that a run
        // that was killed is mended by the next.
        for (const std::string& zip : kGames) {
            RestoreList(zip);
            QFile saved(SavedPath(zip));
            ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
            QFile list(ListPath(zip));
            if (list.open(QIODevice::ReadOnly)) saved.write(list.readAll());
            saved.close();
            ASSERT_TRUE(WriteQuickList(zip));
        }
        Settings& settings = program_->settings;
        settings.USE_DEFAULT_TIME = true;
        settings.DEFAULT_PLAYTIME = 2000;
        settings.FADEOUT = true;
        settings.FADEOUT_LENGTH = 2000;
    }

    void TearDown() override {
        EndToEnd::TearDown();
        for (const std::string& zip : kGames) RestoreList(zip);
        QDir(AppPath("waves")).removeRecursively();
    }

    static QString ListPath(const std::string& zip) {
        return AppPath(QString("lists/en/%1.lst").arg(QString::fromStdString(zip)));
    }
    static QString SavedPath(const std::string& zip) { return ListPath(zip) + ".soak-saved"; }

    // Puts the kept demo list back, if one is kept.
    static void RestoreList(const std::string& zip) {
        QFile saved(SavedPath(zip));
        if (!saved.exists()) return;
        QFile::remove(ListPath(zip));
        if (saved.size() > 0) {
            saved.rename(ListPath(zip));
        } else {
            saved.remove();
        }
    }

    // The demo list's songs (or songs 1 on), a second each; the last without
    // a play time.
    bool WriteQuickList(const std::string& zip) {
        const DemoList demo = ReadDemoList(AppPath("lists/en"), QString::fromStdString(zip));
        std::vector<int32_t> songs;
        for (const DemoSong& song : demo.songs) songs.push_back(song.song);
        if (songs.empty())
            for (int32_t song = 1; song <= kSongsPerList; ++song) songs.push_back(song);
        if (songs.size() > kSongsPerList) songs.resize(kSongsPerList);
        QByteArray text =
            "Soak list\r\n$version=1\r\n$default=" + QByteArray::number(songs[0]) + "\r\n$main\r\n";
        for (size_t i = 0; i < songs.size(); ++i) {
            text += "#" + QByteArray::number(songs[i]) + " Song " + QByteArray::number(songs[i]);
            text += i + 1 < songs.size() ? " <1.0>\r\n" : "\r\n";
        }
        text += "$end\r\n";
        QFile file(ListPath(zip));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
};

TEST_F(Soak, ResidentSizeStaysFlat) {
    const int minutes = qEnvironmentVariableIsSet("SOAK_MINUTES")
                            ? std::max(1, qEnvironmentVariableIntValue("SOAK_MINUTES"))
                            : 10;
    const uint32_t start = Ticks::Now();
    const uint32_t run_ms = static_cast<uint32_t>(minutes) * 60000;
    const auto elapsed_ms = [start] { return Ticks::Since(start, Ticks::Now()); };

    std::vector<Row> rows;
    int64_t songs = 0;
    int64_t loads = 0;
    int64_t recordings = 0;
    const auto sample = [&] {
        const int minute = static_cast<int>(elapsed_ms() / 60000);
        if (minute > static_cast<int>(rows.size()) && static_cast<int>(rows.size()) < minutes) {
            rows.push_back({static_cast<int>(rows.size()) + 1, songs, loads, ResidentMb()});
            std::printf("[ soak     ] minute %d: %lld songs, %lld loads, %.1f MB\n",
                        rows.back().minute, static_cast<long long>(songs),
                        static_cast<long long>(loads), rows.back().rss_mb);
            std::fflush(stdout);
        }
    };

    while (elapsed_ms() < run_ms) {
        const std::string& zip = kGames[static_cast<size_t>(loads) % kGames.size()];
        SCOPED_TRACE(zip);
        if (loads % 2 == 1)
            Player().Theme(kThemes[static_cast<size_t>(loads / 2) % kThemes.size()]);
        LoadGame(zip);
        ASSERT_TRUE(WaitForGameReady());
        ASSERT_TRUE(State().ListMode);
        ++loads;
        const bool record = loads % 3 == 0;
        if (record) {
            Click(Find<QToolButton>(Player(),
                                    "record_button_"));  // stops; the song starts again recorded
            ASSERT_TRUE(State().WavLogging);
            Click(Find<QToolButton>(Player(), "play_button_"));
        }
        ++songs;
        int32_t song = State().CurrentSong;
        uint32_t start_tick = State().StartTick;
        // The list plays to its end, where the player stops by itself.
        while (State().Playing && elapsed_ms() < run_ms) {
            QTest::qWait(20);
            if (State().CurrentSong != song || State().StartTick != start_tick) {
                song = State().CurrentSong;
                start_tick = State().StartTick;
                if (State().Playing) ++songs;
            }
            sample();
        }
        if (record) {
            Click(Find<QToolButton>(Player(), "record_button_"));
            const QDir waves(AppPath("waves"));
            EXPECT_FALSE(waves.entryList(QDir::Files).isEmpty());
            for (const QString& file : waves.entryList(QDir::Files))
                QFile::remove(waves.filePath(file));
            ++recordings;
        }
        sample();
    }
    while (static_cast<int>(rows.size()) < minutes)
        rows.push_back({static_cast<int>(rows.size()) + 1, songs, loads, ResidentMb()});

    std::printf("\n| minute | songs played | loads | RSS MB |\n|---:|---:|---:|---:|\n");
    for (const Row& row : rows)
        std::printf("| %d | %lld | %lld | %.1f |\n", row.minute, static_cast<long long>(row.songs),
                    static_cast<long long>(row.loads), row.rss_mb);
    std::printf("\n%lld recordings made and deleted\n", static_cast<long long>(recordings));
    std::fflush(stdout);

    EXPECT_GT(songs, loads);
    // The first minute warms up (fonts, themes, every game loaded once or
    // more); after it the size must stay near that plateau.
    const double bound_mb = rows.front().rss_mb * kAllowedGrowth;
    for (const Row& row : rows) {
        EXPECT_LE(row.rss_mb, bound_mb)
            << "minute " << row.minute << ": RSS grew beyond " << bound_mb << " MB (first minute "
            << rows.front().rss_mb << " MB)";
    }
}

}  // namespace
