// SPDX-License-Identifier: GPL-3.0-or-later
// A user's whole road through the program in one run, against the real
// engine: options, browsing and auditing, a list played by itself with a
// fade, pause, a recording, a theme, the media keys, and a restart that must
// bring every choice back.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>
#include <algorithm>
#include <iostream>
#include <mutex>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/mpris_service.h"
#include "catalogue/rom_browser_window.h"
#include "catalogue/rom_columns.h"
#include "catalogue/rom_info_window.h"
#include "catalogue/rom_list_header.h"
#include "catalogue/rom_list_model.h"
#include "e2e_fixture.h"
#include "fake_engine.h"
#include "find_widget.h"
#include "lists/track_list_window.h"
#include "player/display_panel.h"
#include "player/player_window.h"
#include "settings/options_dialog.h"
#include "user_actions.h"

namespace {

// fireice (Amberline) has no demo track list of its own: the test writes one
// whose songs play for a second or two, and one without a play time that the
// default play time ends with a fade.
constexpr const char* kGame = "fireice";
constexpr const char* kMaker = "Amberline";
const QByteArray kTrackList =
    "Fire/Ice: Who Wins?\r\n"
    "// written by the scenario test\r\n"
    "$version=1\r\n"
    "$default=1\r\n"
    "\r\n"
    "$main\r\n"
    "#1 Cold Open <1.0>\r\n"
    "#2 Second Wind <2.0>\r\n"
    "#3 Thin Ice <1.0>\r\n"
    "#4 Open End\r\n"
    "#5 Long Thaw <3.0>\r\n"
    "#7 Last Ember <4.0>\r\n"
    "$end\r\n";
constexpr int32_t kDefaultPlayTimeMs = 3000;
constexpr int32_t kFadeLengthMs = 2000;

const QString kMprisService = QStringLiteral("org.mpris.MediaPlayer2.wicket");
const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kMprisPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A whole 16-bit PCM file whose data chunk fills the rest of the file and
// holds sound.
void ExpectWavWithSound(const QString& path) {
    SCOPED_TRACE(path.toStdString());
    const QByteArray bytes = ReadWhole(path);
    ASSERT_GT(bytes.size(), 44 + 4000);
    EXPECT_EQ(QByteArray("RIFF"), bytes.left(4));
    EXPECT_EQ(QByteArray("WAVE"), bytes.mid(8, 4));
    EXPECT_EQ(static_cast<uint32_t>(bytes.size() - 8),
              qFromLittleEndian<quint32>(bytes.data() + 4));
    EXPECT_EQ(QByteArray("data"), bytes.mid(36, 4));
    EXPECT_EQ(static_cast<uint32_t>(bytes.size() - 44),
              qFromLittleEndian<quint32>(bytes.data() + 40));
    bool sound = false;
    for (qsizetype at = 44; at + 1 < bytes.size() && !sound; at += 2)
        sound = qFromLittleEndian<qint16>(bytes.data() + at) != 0;
    EXPECT_TRUE(sound);
}

// What the ROM browser showed when the user left it, to be found again after
// the restart.
struct BrowserLook {
    std::string current_zip;
    QString maker;
    int condition = -1;
    std::vector<int> widths;
    std::vector<int> order;  // column index at each position
    int sorted_column = -1;
    bool ascending = true;
    QRect bounds;
};

class Scenario : public EndToEnd {
protected:
    void SetUp() override {
        QFile::remove(ListPath());
        QDir(WavFolder()).removeRecursively();
        EndToEnd::SetUp();
        if (HasFatalFailure()) return;
        // An earlier run left its status cache; since then the user has added
        // the game's zip, which the cache still counts as missing. And the
        // user wrote a track list for it.
        EndProgram();
        QByteArray statuses = ReadWhole(AppPath("romstatus.ini"));
        const QByteArray found = QByteArray("\r\n") + kGame + ":=1\r\n";
        ASSERT_TRUE(statuses.contains(found));
        statuses.replace(found, QByteArray("\r\n") + kGame + ":=0\r\n");
        ASSERT_TRUE(WriteWhole(AppPath("romstatus.ini"), statuses));
        ASSERT_TRUE(WriteWhole(ListPath(), kTrackList));
        StartProgram();
        if (HasFatalFailure()) return;
        // The real engine, with the fade levels the clock sends kept beside
        // the song playing at the time.
        auto engine = std::make_unique<FakeEngine>(std::move(program_->engine));
        engine->record_calls = false;
        engine->on_option = [this, &state = State()](int32_t option, int32_t value) {
            if (option != ARCSND_OPT_FADE) return;
            const std::lock_guard lock(fades_mutex_);
            fades_.emplace_back(state.CurrentSong, value);
        };
        program_->engine = std::move(engine);
    }

    void TearDown() override {
        EndToEnd::TearDown();
        QFile::remove(ListPath());
        QDir(WavFolder()).removeRecursively();
    }

    static QString ListPath() { return AppPath(QString("lists/en/%1.lst").arg(kGame)); }
    static QString WavFolder() { return AppPath("scenario waves"); }

    const GameRecord& Game(const std::string& zip) {
        return program_->catalogue.games[static_cast<size_t>(GameNumber(zip))];
    }

    static std::string ZipAt(QTableView& list, const GameCatalogue& catalogue, int row) {
        const QVariant game = list.model()->index(row, 0).data(RomListModel::GameIndexRole);
        return game.isValid() ? catalogue.games[static_cast<size_t>(game.toInt())].Zip : "";
    }

    std::vector<std::string> Rows(QTableView& list) {
        std::vector<std::string> zips;
        for (int row = 0; row < list.model()->rowCount(); ++row)
            zips.push_back(ZipAt(list, program_->catalogue, row));
        return zips;
    }

    static void ClickRow(QTableView& list, int row) {
        const QModelIndex index = list.model()->index(row, 1);
        list.scrollTo(index);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
    }

    BrowserLook LookOf(RomBrowserWindow& browser) {
        BrowserLook look;
        auto* list = Find<QTableView>(browser, "game_table_");
        auto* header = Find<RomListHeader>(browser, "game_table_header");
        look.current_zip = ZipAt(*list, program_->catalogue, list->currentIndex().row());
        look.maker = Find<QComboBox>(browser, "maker_filter_")->currentText();
        look.condition = Find<QComboBox>(browser, "condition_filter_")->currentIndex();
        for (int i = 0; i < kRomColumnCount; ++i) {
            look.widths.push_back(header->sectionSize(i));
            look.order.push_back(header->logicalIndex(i));
        }
        look.sorted_column = header->SortedColumn();
        look.ascending = header->Ascending();
        look.bounds = browser.geometry();
        return look;
    }

    // Waits for `song` to be the one playing.
    bool WaitForSong(int32_t song, int timeout_ms = 20000) {
        return WaitFor([this, song] { return State().CurrentSong == song; }, timeout_ms);
    }

    QDBusMessage CallMpris(QDBusConnection& bus, const QString& interface, const QString& method,
                           const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(kMprisService, kMprisPath, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = bus.asyncCall(message);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
            << method.toStdString();
        EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
        return pending.reply();
    }

    QString PlaybackStatus(QDBusConnection& bus) {
        const QDBusMessage reply = CallMpris(bus, "org.freedesktop.DBus.Properties", "Get",
                                             {kMprisPlayer, "PlaybackStatus"});
        if (reply.arguments().isEmpty()) return {};
        return reply.arguments().at(0).value<QDBusVariant>().variant().toString();
    }

    // The levels sent while `song` played.
    std::vector<int32_t> FadesDuring(int32_t song) {
        const std::lock_guard lock(fades_mutex_);
        std::vector<int32_t> levels;
        for (const auto& [playing, level] : fades_)
            if (playing == song) levels.push_back(level);
        return levels;
    }

    std::mutex fades_mutex_;
    std::vector<std::pair<int32_t, int32_t>> fades_;  // song playing, fade level
};

TEST_F(Scenario, AUsersWholeRoadIsRememberedAcrossARestart) {
    Settings& settings = program_->settings;
    const int32_t game = GameNumber(kGame);
    ASSERT_NE(-1, game);

    {
        SCOPED_TRACE("1. start: the stale cache counts the game as missing, nothing is loaded");
        EXPECT_EQ(RomStatus::Missing, Game(kGame).Status);
        EXPECT_FALSE(Find<QToolButton>(Player(), "play_button_")->isEnabled());
        EXPECT_TRUE(Find<QToolButton>(Player(), "load_button_")->isEnabled());
    }

    {
        SCOPED_TRACE(
            "2. options: a default play time with a fade, hexadecimal numbers, a WAV folder");
        windows_.options->SetFolderPicker(
            [](QWidget*, const QString&, const QString&) { return WavFolder(); });
        InModal<OptionsDialog>(
            [this] { Find<QAction>(Player(), "options_action_")->trigger(); },
            [](OptionsDialog& options) {
                options.page_tabs_->setCurrentIndex(1);
                options.default_length_check_->setChecked(true);
                options.default_length_edit_->setTime(QTime(0, 0, kDefaultPlayTimeMs / 1000));
                options.fade_out_check_->setChecked(true);
                options.fade_out_length_edit_->setTime(QTime(0, 0, kFadeLengthMs / 1000));
                options.hexadecimal_check_->setChecked(true);
                options.page_tabs_->setCurrentIndex(0);
                EndToEnd::Click(options.browse_wav_folder_button_);
                EXPECT_EQ(WavFolder(), options.wav_folder_edit_->text());
                EndToEnd::Click(options.ok_button_);
            });
        EXPECT_TRUE(settings.USE_DEFAULT_TIME);
        EXPECT_EQ(kDefaultPlayTimeMs, settings.DEFAULT_PLAYTIME);
        EXPECT_TRUE(settings.FADEOUT);
        EXPECT_EQ(kFadeLengthMs, settings.FADEOUT_LENGTH);
        EXPECT_TRUE(settings.HEXADECIMAL);
        EXPECT_TRUE(Find<QAction>(Player(), "hexadecimal_action_")->isChecked());
        EXPECT_EQ(WavFolder().toStdString(), settings.WAV_PATH);
    }

    BrowserLook look_at_close;
    std::array<int8_t, 6> sort_history{};
    {
        SCOPED_TRACE(
            "3. Load: filter by maker and condition, audit the set, sort, arrange, choose");
        const int available_before = program_->catalogue.AvailableCount;
        InModal<RomBrowserWindow>(
            [this] { Click(Find<QToolButton>(Player(), "load_button_")); },
            [&](RomBrowserWindow& browser) {
                auto* list = Find<QTableView>(browser, "game_table_");
                auto* ok = Find<QPushButton>(browser, "ok_button_");
                auto* header = Find<RomListHeader>(browser, "game_table_header");
                EXPECT_EQ(QString::number(program_->catalogue.GameCount()),
                          Find<QLabel>(browser, "total_label_")->text());

                Choose(Find<QComboBox>(browser, "maker_filter_"), kMaker);
                Choose(Find<QComboBox>(browser, "condition_filter_"), "Bad/Missing Sets Only");
                const std::vector<std::string> rows = Rows(*list);
                for (const std::string& zip : rows) {
                    EXPECT_EQ(kMaker, Game(zip).Maker) << zip;
                    EXPECT_NE(RomStatus::OK, Game(zip).Status) << zip;
                }
                const auto at = std::find(rows.begin(), rows.end(), kGame);
                ASSERT_NE(rows.end(), at);
                ClickRow(*list, static_cast<int>(at - rows.begin()));
                EXPECT_EQ(kGame, browser.SelectedZip());
                EXPECT_FALSE(ok->isEnabled());

                InModal<RomInfoWindow>(
                    [&] { Click(Find<QPushButton>(browser, "audit_button_")); },
                    [](RomInfoWindow& info) {
                        EXPECT_EQ(QString(kGame), Find<QLabel>(info, "set_name_label_")->text());
                        EXPECT_TRUE(Find<QLineEdit>(info, "main_zip_path_edit_")
                                        ->text()
                                        .endsWith(QString("roms/%1.zip").arg(kGame)));
                        EXPECT_EQ(QString(), Find<QLabel>(info, "warning_label_")->text());
                        Click(Find<QPushButton>(info, "ok_button_"));
                    });
                EXPECT_EQ(RomStatus::OK, Game(kGame).Status);
                EXPECT_EQ(available_before + 1, program_->catalogue.AvailableCount);
                EXPECT_EQ(QString::number(available_before + 1),
                          Find<QLabel>(browser, "available_label_")->text());
                EXPECT_TRUE(ok->isEnabled());

                // Now it is among the available sets, and stays selected.
                Choose(Find<QComboBox>(browser, "condition_filter_"), "Available Sets Only");
                EXPECT_EQ(kGame, ZipAt(*list, program_->catalogue, list->currentIndex().row()));

                // Sorted by year, newest first; the title column wider; the
                // manufacturer column moved to the front; the window larger.
                const int year = static_cast<int>(RomColumn::Year);
                for (int clicks = 0; clicks < 2; ++clicks) {
                    const QPoint centre(
                        header->sectionViewportPosition(year) + header->sectionSize(year) / 2,
                        header->height() / 2);
                    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
                }
                EXPECT_EQ(year, header->SortedColumn());
                EXPECT_FALSE(header->Ascending());
                const std::vector<std::string> by_year = Rows(*list);
                for (size_t i = 1; i < by_year.size(); ++i)
                    EXPECT_GE(Game(by_year[i - 1]).Year, Game(by_year[i]).Year);
                const int title = static_cast<int>(RomColumn::Title);
                header->resizeSection(title, header->sectionSize(title) + 37);
                header->moveSection(header->visualIndex(static_cast<int>(RomColumn::Manufacturer)),
                                    0);
                browser.resize(browser.width() + 20, browser.height() + 30);  // still on the screen
                EXPECT_EQ(kGame, ZipAt(*list, program_->catalogue, list->currentIndex().row()));
                look_at_close = LookOf(browser);
                sort_history = settings.SORT_HISTORY;
                Click(ok);
            });
        ASSERT_EQ(game, State().GameIndex);
        ASSERT_TRUE(WaitForGameReady());
        EXPECT_EQ(QString(kGame), Find<QLabel>(Player(), "zip_label_")->text());
        EXPECT_TRUE(
            Find<QLabel>(Player(), "maker_label_")->text().startsWith(kMaker));  // and the year
    }

    {
        SCOPED_TRACE(
            "4. list mode: the songs follow one another by themselves, the open one fades");
        ASSERT_TRUE(State().ListLoaded);
        ASSERT_TRUE(State().ListMode);
        ASSERT_TRUE(settings.AUTO_MOVE_ON);
        EXPECT_EQ(1, State().CurrentSong);
        EXPECT_EQ(1000, State().SongPlayTime);
        EXPECT_TRUE(OutputRuns());
        for (const int32_t song : {2, 3, 4, 5}) {
            SCOPED_TRACE(song);
            ASSERT_TRUE(WaitForSong(song));
            EXPECT_TRUE(State().Playing);
            EXPECT_FALSE(State().Paused);
            ASSERT_GE(State().ListPosition, 0);
            EXPECT_EQ(song, program_->track_list[static_cast<size_t>(State().ListPosition)].Song);
        }
        // Song 4 had no play time of its own: the default one ended it, after
        // a fade down to silence. Songs with a play time are not faded.
        const std::vector<int32_t> fades = FadesDuring(4);
        ASSERT_FALSE(fades.empty());
        EXPECT_TRUE(std::any_of(fades.begin(), fades.end(),
                                [](int32_t level) { return level > 0 && level < 100; }));
        EXPECT_EQ(0, fades.back());
        EXPECT_TRUE(std::is_sorted(fades.rbegin(), fades.rend()));
        for (const int32_t song : {1, 2, 3}) {
            const std::vector<int32_t> levels = FadesDuring(song);
            EXPECT_TRUE(std::all_of(levels.begin(), levels.end(),
                                    [](int32_t level) { return level == 100; }))
                << "song " << song;
        }
    }

    {
        SCOPED_TRACE("5. pause outlasting the play time: time stands still, no advance");
        ASSERT_TRUE(WaitFor([this] { return State().Elapsed >= 500; }));
        Click(Find<QToolButton>(Player(), "pause_button_"));
        ASSERT_TRUE(State().Paused);
        const int32_t paused_at_ms = State().Elapsed;
        QTest::qWait(3500);  // longer than song 5 has left
        EXPECT_EQ(5, State().CurrentSong);
        EXPECT_EQ(paused_at_ms, State().Elapsed);
        EXPECT_EQ(kGlyphPaused, State().StatusGlyph);
        ExpectOutputHalted();
        Click(Find<QToolButton>(Player(), "pause_button_"));
        EXPECT_FALSE(State().Paused);
        EXPECT_EQ(5, State().CurrentSong);
        EXPECT_TRUE(OutputRuns());
        EXPECT_TRUE(WaitForSong(7));
    }

    {
        SCOPED_TRACE("6. recording: one valid WAV file per song in the chosen folder");
        Click(Find<QToolButton>(Player(), "record_button_"));
        ASSERT_TRUE(State().WavLogging);
        Click(Find<QToolButton>(Player(),
                                "previous_button_"));  // song 5 from its beginning, then on to 7
        EXPECT_EQ(5, State().CurrentSong);
        ASSERT_TRUE(WaitForSong(7));
        EXPECT_TRUE(OutputRuns());
        Click(Find<QToolButton>(Player(), "record_button_"));
        EXPECT_FALSE(State().WavLogging);
        ExpectWavWithSound(WavFolder() + QString("/%1-005.wav").arg(kGame));
        ExpectWavWithSound(WavFolder() + QString("/%1-007.wav").arg(kGame));
        EXPECT_FALSE(QDir(AppPath("waves")).exists());
    }

    QImage theme_icons;
    {
        SCOPED_TRACE("7. theme: chosen from the menu, the player's bitmaps change");
        const QImage icons_before = Find<DisplayPanel>(Player(), "display_panel_")->IconStrip();
        const QImage look_before = Player().grab().toImage();
        emit Find<QMenu>(Player(), "player_menu_")->aboutToShow();
        QAction* neon = nullptr;
        for (QAction* item : Find<QMenu>(Player(), "theme_menu_")->actions())
            if (item->data().toString() == "Neon Grid") neon = item;
        ASSERT_NE(nullptr, neon);
        neon->trigger();
        EXPECT_EQ("Neon Grid", settings.THEME);
        EXPECT_NE(icons_before, Find<DisplayPanel>(Player(), "display_panel_")->IconStrip());
        EXPECT_NE(look_before, Player().grab().toImage());
        theme_icons = Find<DisplayPanel>(Player(), "display_panel_")->IconStrip();
    }

    {
        SCOPED_TRACE("8. media keys over the session bus");
        std::unique_ptr<MprisService> media = StartMediaControls(*program_, Player());
        if (media == nullptr) {
            std::cout << "[  SKIPPED ] media keys: no session bus (run under dbus-run-session)\n";
        } else {
            QDBusConnection keys =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, "scenario_media_keys");
            ASSERT_TRUE(keys.isConnected());
            Click(Find<QToolButton>(Player(), "play_button_"));  // song 7 again
            ASSERT_TRUE(State().Playing);
            CallMpris(keys, kMprisPlayer, "PlayPause");
            EXPECT_TRUE(State().Paused);
            EXPECT_EQ(QString("Paused"), PlaybackStatus(keys));
            CallMpris(keys, kMprisPlayer, "PlayPause");
            EXPECT_FALSE(State().Paused);
            EXPECT_EQ(QString("Playing"), PlaybackStatus(keys));
            CallMpris(keys, kMprisPlayer, "Previous");
            EXPECT_EQ(5, State().CurrentSong);
            CallMpris(keys, kMprisPlayer, "Next");
            EXPECT_EQ(7, State().CurrentSong);
            EXPECT_TRUE(OutputRuns());
            media.reset();
            QDBusConnection::disconnectFromBus("scenario_media_keys");
        }
    }

    // The player somewhere else than its first place; the list window follows.
    Player().move(Player().x() + 40, Player().y() + 30);
    QTest::qWait(50);
    const QPoint player_at = Player().pos();
    const QRect list_at = windows_.track_list->geometry();

    {
        SCOPED_TRACE("9. close: wicket.ini and romstatus.ini written");
        EndProgram();
        const QList<QByteArray> lines = ReadWhole(AppPath("wicket.ini")).split('\n');
        const auto has = [&lines](const QByteArray& line) {
            EXPECT_TRUE(lines.contains(line + "\r")) << line.toStdString();
        };
        has("THEME:=Neon Grid");
        has("HEXADECIMAL:=ON");
        has("USE_DEFAULT_TIME:=ON");
        has("DEFAULT_PLAYTIME:=" + QByteArray::number(kDefaultPlayTimeMs));
        has("FADEOUT_LENGTH:=" + QByteArray::number(kFadeLengthMs));
        has("WAV_PATH:=" + WavFolder().toUtf8());
        has(QByteArray("QUERY1:=") + kMaker);
        has("ROM_CONDITION:=1");
        has(QByteArray("SELECT:=") + kGame);
        has("MAIN_X:=" + QByteArray::number(player_at.x()));
        has("MAIN_Y:=" + QByteArray::number(player_at.y()));
        EXPECT_TRUE(
            ReadWhole(AppPath("romstatus.ini")).contains(QByteArray("\r\n") + kGame + ":=1\r\n"));
    }

    {
        SCOPED_TRACE("10. restart: every choice is back, the audit needs no rescan");
        StartProgram();
        ASSERT_FALSE(HasFatalFailure());
        const Settings& restored = program_->settings;  // the new run's
        EXPECT_EQ(RomStatus::OK, Game(kGame).Status);
        EXPECT_EQ("Neon Grid", restored.THEME);
        EXPECT_EQ(theme_icons, Find<DisplayPanel>(Player(), "display_panel_")->IconStrip());
        EXPECT_TRUE(Find<QAction>(Player(), "hexadecimal_action_")->isChecked());
        EXPECT_TRUE(restored.USE_DEFAULT_TIME);
        EXPECT_EQ(kDefaultPlayTimeMs, restored.DEFAULT_PLAYTIME);
        EXPECT_EQ(kFadeLengthMs, restored.FADEOUT_LENGTH);
        EXPECT_EQ(WavFolder().toStdString(), restored.WAV_PATH);
        EXPECT_EQ(sort_history, restored.SORT_HISTORY);
        EXPECT_EQ(player_at, Player().pos());
        EXPECT_EQ(list_at, windows_.track_list->geometry());

        InModal<RomBrowserWindow>(
            [this] { Click(Find<QToolButton>(Player(), "load_button_")); },
            [&](RomBrowserWindow& browser) {
                const BrowserLook look = LookOf(browser);
                EXPECT_EQ(look_at_close.current_zip, look.current_zip);
                EXPECT_EQ(look_at_close.maker, look.maker);
                EXPECT_EQ(look_at_close.condition, look.condition);
                EXPECT_EQ(look_at_close.widths, look.widths);
                EXPECT_EQ(look_at_close.order, look.order);
                EXPECT_EQ(look_at_close.sorted_column, look.sorted_column);
                EXPECT_EQ(look_at_close.ascending, look.ascending);
                EXPECT_EQ(look_at_close.bounds, look.bounds);
                EXPECT_TRUE(Find<QPushButton>(browser, "ok_button_")->isEnabled());
                Click(Find<QPushButton>(browser, "ok_button_"));
            });
        EXPECT_EQ(game, State().GameIndex);
        EXPECT_TRUE(WaitForGameReady());
        EXPECT_TRUE(OutputRuns());
    }
}

}  // namespace
