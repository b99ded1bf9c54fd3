// SPDX-License-Identifier: GPL-3.0-or-later
// What one run keeps for the next: wicket.ini and romstatus.ini, written at
// the end of a run and read by a new one in the same folder.
#include <QAction>
#include <QFile>
#include <QLabel>

#include "e2e_fixture.h"
#include "find_widget.h"
#include "model/rom_list.h"
#include "player/player_window.h"
#include "player/switch_icon.h"

namespace {

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(EndToEnd, SettingsAndRomStatusSurviveARestart) {
    Player().Theme("Amber");
    Player().ToggleHexNumber();
    Click(Find<SwitchIcon>(Player(), "auto_move_switch_"));  // automatic advance off
    ASSERT_EQ("Amber", program_->settings.THEME);
    ASSERT_TRUE(program_->settings.HEXADECIMAL);
    ASSERT_FALSE(program_->settings.AUTO_MOVE_ON);
    EndProgram();

    const QByteArray settings = ReadWhole(AppPath("wicket.ini"));
    ASSERT_TRUE(settings.endsWith("\r\n"));
    const QList<QByteArray> lines = settings.chopped(2).split('\n');
    EXPECT_EQ(56, lines.size());
    for (const QByteArray& line : lines.mid(0, lines.size() - 1))
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
    EXPECT_TRUE(lines.contains("THEME:=Amber\r"));
    EXPECT_TRUE(lines.contains("HEXADECIMAL:=ON\r"));
    EXPECT_TRUE(lines.contains("AUTO_MOVE_ON:=OFF\r"));

    // Without a cache the first run only looked for the zips: hexmaze's is
    // there. Make it read as an audit would have left it, so that the second
    // run shows whether it takes the statuses from the file.
    QByteArray statuses = ReadWhole(AppPath("romstatus.ini"));
    EXPECT_TRUE(statuses.startsWith("// Rom Status for Wicket\r\n"));
    EXPECT_TRUE(statuses.contains("\r\nalphsqd:=1\r\n"));
    EXPECT_TRUE(statuses.contains("\r\ntidewalk:=0\r\n"));
    ASSERT_TRUE(statuses.contains("\r\nhexmaze:=1\r\n"));
    statuses.replace("\r\nhexmaze:=1\r\n", "\r\nhexmaze:=2\r\n");
    QFile status_file(AppPath("romstatus.ini"));
    ASSERT_TRUE(status_file.open(QIODevice::WriteOnly));
    status_file.write(statuses);
    status_file.close();

    StartProgram();
    EXPECT_EQ("Amber", program_->settings.THEME);
    EXPECT_TRUE(program_->settings.HEXADECIMAL);
    EXPECT_TRUE(Find<QAction>(Player(), "hexadecimal_action_")->isChecked());
    EXPECT_FALSE(program_->settings.AUTO_MOVE_ON);
    EXPECT_FALSE(Find<QAction>(Player(), "auto_move_action_")->isChecked());
    const std::vector<GameRecord>& games = program_->catalogue.games;
    EXPECT_EQ(RomStatus::OK, games[static_cast<size_t>(GameNumber("alphsqd"))].Status);
    EXPECT_EQ(RomStatus::Problem, games[static_cast<size_t>(GameNumber("hexmaze"))].Status);
    EXPECT_EQ(RomStatus::Missing, games[static_cast<size_t>(GameNumber("tidewalk"))].Status);

    // The engine, shut down by the first run, plays again for the second.
    LoadGame("alphsqd");
    EXPECT_TRUE(WaitForGameReady());
    EXPECT_TRUE(OutputRuns());
}

}  // namespace
