// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/track_list_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "fake_engine.h"
#include "lists/track_list_model.h"
#include "platform/message_boxes.h"
#include "platform/ticks.h"

// Readable values in failure messages.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
void PrintTo(const QColor& color, std::ostream* os) { *os << color.name().toStdString(); }

namespace {

// Remembers what the list window asked of the player.
struct FakePlayer {
    std::vector<std::string> calls;
    std::vector<int32_t> started;

    void Listen(TrackListWindow& window) {
        auto record = [this, &window](auto signal, const char* name) {
            QObject::connect(&window, signal, [this, name] { calls.push_back(name); });
        };
        record(&TrackListWindow::loadRequested, "Load");
        record(&TrackListWindow::playRequested, "Play");
        record(&TrackListWindow::pauseRequested, "Pause");
        record(&TrackListWindow::stopRequested, "Stop");
        record(&TrackListWindow::nextRequested, "Next");
        record(&TrackListWindow::previousRequested, "Previous");
        record(&TrackListWindow::listModeToggleRequested, "ToggleListMode");
        record(&TrackListWindow::autoMoveToggleRequested, "ToggleAutoMove");
        record(&TrackListWindow::closeMainRequested, "CloseMain");
        record(&TrackListWindow::focusMainRequested, "FocusMain");
        QObject::connect(&window, &TrackListWindow::songStartRequested,
                         [this](int32_t song) { started.push_back(song); });
        QObject::connect(&window, &TrackListWindow::listModeRequested, [this](bool on) {
            calls.push_back(on ? "SetListMode on" : "SetListMode off");
        });
    }
};

const char* const kShiftJisTitle = "\x83\x65\x83\x58\x83\x67";  // "テスト"

TrackList FixtureList() {
    return {
        {1, "01", "Opening", 0},
        {-1, "", "-- Act 2 --", 0},
        {10, "010", "Boss", 0},
        {300, "300", kShiftJisTitle, 0},
    };
}

class TrackListWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Ticks::SetSourceForTesting([this] { return now_; });
        auto engine = std::make_unique<FakeEngine>();
        engine->answers = {{ARCSND_INFO_HIGHEST_SONG, 42}};
        engine_ = engine.get();
        program_.engine = std::move(engine);
        program_.track_list = FixtureList();
        PlayerState& state = program_.state;
        state.GameLoaded = true;
        state.ListLoaded = true;
        state.ListPosition = -1;
        state.LastKeyTick = 0;
        state.TransportEnabled = true;
        owner_.setFixedSize(388, 199);
        program_.settings.LIST_H = 300;
    }

    void TearDown() override {
        window_.reset();
        Ticks::SetSourceForTesting({});
        MessageBoxes::TakeRecorded();
    }

    TrackListWindow& Window() {
        if (!window_) {
            window_ = std::make_unique<TrackListWindow>(program_, &owner_);
            player_.Listen(*window_);
            window_->RefreshRows();
            window_->show();
        }
        return *window_;
    }

    QAbstractItemModel& Model() { return *Window().track_view_->model(); }
    QString RowData(int row, int role) { return Model().index(row, 0).data(role).toString(); }
    QPoint RowCentre(int row) {
        return Window().track_view_->visualRect(Model().index(row, 0)).center();
    }
    void DoubleClickRow(int row) {
        QTest::mouseDClick(Window().track_view_->viewport(), Qt::LeftButton, {}, RowCentre(row));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Window().track_view_, key, modifiers);
    }

    uint32_t now_ = 100'000;
    Program program_;
    FakeEngine* engine_ = nullptr;
    FakePlayer player_;
    QWidget owner_;
    std::unique_ptr<TrackListWindow> window_;
};

TEST_F(TrackListWindowTest, RowsShowNumberAndTitleDecimalOrHexAndCommentsAlone) {
    Window();
    ASSERT_EQ(4, Model().rowCount());
    const QString japanese = QString::fromUtf8("テスト");
    struct Case {
        bool hexadecimal;
        std::vector<QString> texts;
    };
    const Case cases[] = {
        {false, {"01 Opening", "-- Act 2 --", "010 Boss", "300 " + japanese}},
        {true, {"0x01 Opening", "-- Act 2 --", "0x0a Boss", "0x12c " + japanese}},
    };
    program_.settings.LANGUAGE = Language::JP;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hexadecimal);
        program_.settings.HEXADECIMAL = c.hexadecimal;
        Window().RepaintList();
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(c.texts[row], RowData(row, Qt::DisplayRole));
            EXPECT_EQ(c.texts[row], RowData(row, Qt::AccessibleTextRole));
        }
        EXPECT_EQ(QString(), RowData(1, TrackListModel::NumberRole));
        EXPECT_FALSE(Model().index(1, 0).data(TrackListModel::HasNumberBoxRole).toBool());
    }
}

TEST_F(TrackListWindowTest, OnlyTheRowAtListPositionIsPlaying) {
    program_.state.ListPosition = 2;
    Window();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(row == 2, Model().index(row, 0).data(TrackListModel::PlayingRole).toBool())
            << row;
    }
}

TEST(TrackListRowPaint, SelectionSetsTheBackgroundPlayingSetsTextColourAndBold) {
    ListColors colors;
    colors.background = Qt::white;
    colors.text = Qt::black;
    colors.playing = Qt::red;
    colors.selection = Qt::blue;
    struct Case {
        bool selected;
        bool playing;
        QColor background;
        QColor text;
        bool bold;
    };
    const Case cases[] = {
        {false, false, Qt::white, Qt::black, false},
        {true, false, Qt::blue, Qt::black, false},
        {false, true, Qt::white, Qt::red, true},
        {true, true, Qt::blue, Qt::red, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " playing " << c.playing);
        const RowPaint paint = PaintForRow(c.selected, c.playing, colors);
        EXPECT_EQ(c.background, paint.background);
        EXPECT_EQ(c.text, paint.text);
        EXPECT_EQ(c.bold, paint.bold_title);
    }
}

TEST_F(TrackListWindowTest, SelectedRowIsFilledWithTheSelectionColourOthersWithTheList) {
    Window().SetListColors(QColor(10, 20, 30), QColor(200, 200, 200));
    Window().SetSelColor(QColor(250, 100, 0));
    Window().SelectRow(2);
    const QImage image = Window().track_view_->viewport()->grab().toImage();
    const int x = Window().track_view_->viewport()->width() - 3;
    EXPECT_EQ(QColor(250, 100, 0), image.pixelColor(x, RowCentre(2).y()));
    EXPECT_EQ(QColor(10, 20, 30), image.pixelColor(x, RowCentre(1).y()));
    EXPECT_EQ(Window().RowHeight(), Window().track_view_->visualRect(Model().index(1, 0)).height());
}

TEST_F(TrackListWindowTest, DoubleClickPlaysTheSongOfTheRow) {
    DoubleClickRow(2);
    EXPECT_EQ(std::vector<int32_t>{10}, player_.started);
    EXPECT_EQ(2, program_.state.ListPosition);
    EXPECT_EQ(10, program_.state.CurrentSong);
    EXPECT_TRUE(Model().index(2, 0).data(TrackListModel::PlayingRole).toBool());
}

TEST_F(TrackListWindowTest, DoubleClickDoesNothingOnACommentOrWithoutAReadyGame) {
    struct Case {
        const char* name;
        int row;
        bool loading;
        bool list_loaded;
    };
    const Case cases[] = {
        {"comment row", 1, false, true},
        {"while loading", 2, true, true},
        {"without a list", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program_.state.Loading = c.loading;
        program_.state.ListLoaded = c.list_loaded;
        program_.state.ListPosition = 0;
        program_.state.CurrentSong = 1;
        DoubleClickRow(c.row);
        EXPECT_TRUE(player_.started.empty());
        EXPECT_EQ(0, program_.state.ListPosition);
        EXPECT_EQ(1, program_.state.CurrentSong);
    }
}

TEST_F(TrackListWindowTest, EnterPlaysTheSelectedRowOnceWithin130Ms) {
    Window().SelectRow(3);
    Press(Qt::Key_Return);
    now_ += 130;
    Press(Qt::Key_Return);
    EXPECT_EQ(std::vector<int32_t>{300}, player_.started);
    EXPECT_EQ(3, program_.state.ListPosition);
    EXPECT_EQ(300, program_.state.CurrentSong);

    now_ += 1;
    Window().SelectRow(0);
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ((std::vector<int32_t>{300, 1}), player_.started);
    EXPECT_EQ(now_, program_.state.LastKeyTick);
}

TEST_F(TrackListWindowTest, EnterWithoutAListIsPlay) {
    program_.state.ListLoaded = false;
    Window().SelectRow(2);
    Press(Qt::Key_Return);
    EXPECT_EQ(std::vector<std::string>{"Play"},
              std::vector<std::string>(player_.calls.end() - 1, player_.calls.end()));
    EXPECT_TRUE(player_.started.empty());
}

TEST_F(TrackListWindowTest, TransportKeysShareTheDebounceWithThePlayerButStopAlwaysActs) {
    Window();
    player_.calls.clear();
    program_.state.LastKeyTick = now_ - 50;  // the player window just took a key
    Press(Qt::Key_X);
    Press(Qt::Key_V);
    now_ += 81;
    Press(Qt::Key_B);
    Press(Qt::Key_V);
    Press(Qt::Key_Z);
    EXPECT_EQ((std::vector<std::string>{"Stop", "Next", "Stop"}), player_.calls);
    EXPECT_EQ(now_, program_.state.LastKeyTick);
}

TEST_F(TrackListWindowTest, LoadSwitchesAndFocusKeysActWithoutAGame) {
    program_.state.TransportEnabled = false;
    Window();
    player_.calls.clear();
    Press(Qt::Key_0, Qt::KeypadModifier);
    Press(Qt::Key_Asterisk, Qt::KeypadModifier);
    Press(Qt::Key_Slash, Qt::KeypadModifier);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_O, Qt::ControlModifier);
    Press(Qt::Key_Q, Qt::ControlModifier);
    Press(Qt::Key_X);
    Press(Qt::Key_Return);
    EXPECT_EQ((std::vector<std::string>{"Load", "ToggleAutoMove", "ToggleListMode", "FocusMain",
                                        "Load", "CloseMain"}),
              player_.calls);
    EXPECT_EQ(0u, program_.state.LastKeyTick);
}

TEST_F(TrackListWindowTest, TypedCharactersNeverMoveTheSelectionArrowsDo) {
    program_.state.TransportEnabled = false;
    Window().SelectRow(0);
    Press(Qt::Key_3);      // typing would find "300 ..."
    Press(Qt::Key_Minus);  // and "-- Act 2 --"
    EXPECT_EQ(0, Window().SelectedRow());
    Press(Qt::Key_Down);
    EXPECT_EQ(1, Window().SelectedRow());
}

TEST_F(TrackListWindowTest, RightButtonSelectsTheRowUnderThePointerOrNone) {
    QWidget* viewport = Window().track_view_->viewport();
    QTest::mousePress(viewport, Qt::RightButton, {}, RowCentre(2));
    EXPECT_EQ(2, Window().SelectedRow());
    QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(5, viewport->height() - 2));
    EXPECT_EQ(-1, Window().SelectedRow());
}

TEST_F(TrackListWindowTest, ClickOnTheClippingWarningClearsIt) {
    Window().ShowWaveClipped();
    EXPECT_EQ(QString("Wave Clipped"), Window().clip_warning_label_->text());
    QTest::mouseClick(Window().clip_warning_label_, Qt::LeftButton);
    EXPECT_EQ(QString(), Window().clip_warning_label_->text());
}

TEST_F(TrackListWindowTest, MakeVisibleScrollsTheRowJustIntoView) {
    program_.track_list.clear();
    for (int32_t song = 0; song < 60; ++song) program_.track_list.push_back({song, "x", "t", 0});
    TrackListWindow& window = Window();
    QListView* list = window.track_view_;
    auto top_row = [list] { return list->indexAt(QPoint(1, 1)).row(); };
    const int visible = (list->height() - 4) / window.RowHeight();
    ASSERT_GT(visible, 2);
    ASSERT_EQ(0, top_row());

    window.MakeVisible(visible - 1);
    EXPECT_EQ(0, top_row());
    window.MakeVisible(40);
    EXPECT_EQ(40 - visible + 1, top_row());
    window.MakeVisible(-1);
    EXPECT_EQ(40 - visible + 1, top_row());
    window.MakeVisible(5);
    EXPECT_EQ(5, top_row());
}

// A list folder with the game "game" in the catalogue, its list written by each test.
class TrackListReload : public TrackListWindowTest {
protected:
    void SetUp() override {
        TrackListWindowTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("lists/en"));
        program_.state.AppDir = dir_.path().toStdString() + "/";
        program_.state.ListFolder = "lists/en/";
        program_.catalogue.games = {GameRecord{}};
        program_.catalogue.games[0].Zip = "game";
        program_.state.GameIndex = 0;
        program_.state.Normalizing = false;  // a fixed volume shows in the gain label
    }
    void WriteList(const QByteArray& text) {
        QFile file(dir_.filePath("lists/en/game.lst"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString Titles() {
        QStringList titles;
        for (int row = 0; row < Model().rowCount(); ++row) {
            titles << RowData(row, TrackListModel::TitleRole);
        }
        return titles.join('|');
    }

    QTemporaryDir dir_;
};

TEST_F(TrackListReload, KeepsTheSelectedRowAndThePlayingIndexAndAppliesTheList) {
    program_.state.ListPosition = 2;
    program_.state.CurrentSong = 10;
    Window().SelectRow(2);
    WriteList("$fixed_volume=80\n$main\n#1 New opening\n#2 Second\n#3 Third\n#4 Fourth\n");
    player_.calls.clear();

    Window().ReloadList();

    EXPECT_EQ(QString("New opening|Second|Third|Fourth"), Titles());
    EXPECT_TRUE(program_.state.ListLoaded);
    EXPECT_EQ(2, Window().SelectedRow());
    EXPECT_EQ(2, program_.state.ListPosition);
    EXPECT_EQ(10, program_.state.CurrentSong);
    EXPECT_TRUE(Model().index(2, 0).data(TrackListModel::PlayingRole).toBool());
    EXPECT_EQ(std::vector<std::string>{"SetListMode on"}, player_.calls);
    EXPECT_EQ(42, program_.state.HighestSong);
    EXPECT_EQ((std::vector<std::string>{"int 6 0", "option 9 80"}), engine_->Calls());
    EXPECT_EQ(QString("Fixed Volume: 80 %"), Window().gain_label_->text());
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
}

TEST_F(TrackListReload, AShorterListDropsTheSelectionAndAPositionPastItsEnd) {
    program_.state.ListPosition = 3;
    program_.state.Normalizing = true;
    Window().SelectRow(3);
    Window().SetStatusText("Normalization Gain: 120 %");
    WriteList("$songmax=20\n$main\n#1 Only\n#2 Two\n");

    Window().ReloadList();

    EXPECT_EQ(QString("Only|Two"), Titles());
    EXPECT_EQ(-1, Window().SelectedRow());
    EXPECT_EQ(-1, program_.state.ListPosition);
    EXPECT_EQ(20, program_.state.HighestSong);
    EXPECT_EQ(std::vector<std::string>{"option 9 100"}, engine_->Calls());
    EXPECT_EQ(QString("Normalization Gain: 120 %"), Window().gain_label_->text());
}

TEST_F(TrackListReload, AFaultyListIsReportedAndWhatWasReadStays) {
    WriteList("$main\n#1 Good <1:00>\n#2 Bad <x>\n#3 Never\n");

    Window().ReloadList();

    EXPECT_EQ(QString("Good"), Titles());
    EXPECT_FALSE(program_.state.ListLoaded);
    EXPECT_EQ(std::vector<std::string>{"SetListMode off"},
              std::vector<std::string>(player_.calls.end() - 1, player_.calls.end()));
    const std::vector<MessageBoxes::Shown> boxes = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(QString("Wicket : Error"), boxes[0].caption);
    EXPECT_EQ(MessageBoxes::Icon::Error, boxes[0].icon);
    EXPECT_TRUE(boxes[0].text.endsWith("Play time is not valid - Line: 3  "))
        << boxes[0].text.toStdString();
}

TEST_F(TrackListReload, DoesNothingWithoutALoadedGame) {
    program_.state.GameLoaded = false;
    WriteList("$main\n#1 Other\n");
    Window().ReloadList();
    EXPECT_EQ(4, Model().rowCount());
    EXPECT_TRUE(engine_->Calls().empty());
}

TEST_F(TrackListWindowTest, ListSettingFollowsShowAndClose) {
    program_.settings.LIST = false;
    Window();
    EXPECT_TRUE(program_.settings.LIST);
    window_->close();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(program_.settings.LIST);
    window_->show();
    EXPECT_TRUE(program_.settings.LIST);
}

TEST_F(TrackListWindowTest, NeverSmallerThanThePlayerWindow) {
    Window().resize(100, 50);
    EXPECT_EQ(owner_.size(), Window().size());
}

TEST_F(TrackListWindowTest, BoundsSurviveRepeatedStartsAndCloses) {
    Settings& settings = program_.settings;
    settings.LIST_X = 120;
    settings.LIST_Y = 340;
    settings.LIST_W = 450;
    settings.LIST_H = 260;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        TrackListWindow window(program_, &owner_);
        const QRect bounds = window.geometry();  // what the settings file keeps
        EXPECT_EQ(QRect(120, 340, 450, 260), bounds);
        settings.LIST_X = bounds.x();
        settings.LIST_Y = bounds.y();
        settings.LIST_W = bounds.width();
        settings.LIST_H = bounds.height();
    }
}

TEST_F(TrackListWindowTest, CreationShowsTheVolumeState) {
    struct Case {
        bool normalize;
        int32_t gain;
        QString label;
    };
    const Case cases[] = {
        {true, 0, "Normaliation Gain: --- %"},
        {true, 150, "Normaliation Gain: 150 %"},
        {false, 150, "Fixed Volume: --- %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        program_.state.Normalizing = c.normalize;
        program_.state.NormalizationGain = c.gain;
        TrackListWindow window(program_, &owner_);
        EXPECT_EQ(c.label, window.gain_label_->text());
    }
}

// Counts the layout requests a widget receives, and the paints of the
// widgets it is installed on.
struct LayoutRequestCounter : QObject {
    int count = 0;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++count;
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(TrackListWindowTest, ANewGainTextRepaintsTheLabelWithoutLayingOutTheWindow) {
    QLabel* gain = Window().gain_label_;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    QCoreApplication::processEvents();
    LayoutRequestCounter counter;
    Window().installEventFilter(&counter);
    // The gain changes a few times a second while playing: nothing around
    // the label (the window, the box holding it) is painted again for it.
    LayoutRequestCounter others;
    for (QWidget* widget : Window().findChildren<QWidget*>())
        if (widget != gain) widget->installEventFilter(&others);
    LayoutRequestCounter label;
    gain->installEventFilter(&label);

    for (int percent = 100; percent < 150; ++percent) {
        Window().SetStatusText(QString("Normalization Gain: %1 %").arg(percent));
        QCoreApplication::processEvents();
    }

    EXPECT_LE(counter.count, 1);
    EXPECT_EQ(0, counter.paints + others.paints);
    EXPECT_GE(label.paints, 1);
    // Still the label screen readers and tests know, showing its whole text.
    EXPECT_EQ(gain, Window().findChild<QLabel*>("gain_label_"));
    EXPECT_EQ(QString("Output level"), gain->accessibleName());
    EXPECT_EQ(QString("Normalization Gain: 149 %"), gain->text());
    EXPECT_GE(gain->width(), gain->sizeHint().width());
    EXPECT_TRUE(gain->isVisible());
}

}  // namespace
