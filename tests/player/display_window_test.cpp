// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPaintEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include "find_widget.h"
#include "platform/message_boxes.h"
#include "player/display_panel.h"
#include "player/player_tray.h"
#include "player/player_window.h"
#include "player/readout_widget.h"
#include "player/song_readout.h"

namespace {

// Counts the pixels of `image` darker than the built-in panel colour by far.
int DarkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++count;
    return count;
}

class DisplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<PlayerWindow>(program_);
        MessageBoxes::TakeRecorded();  // this binary runs without an engine

        PlayerState& state = program_.state;
        program_.track_list = {
            {4, "004", "Title Screen", 0},
            {5, "005", "Stage 1 - Over the Harbour Lights and Far Away into the Night", 83000},
        };
        Find<QLabel>(*window_, "zip_label_")->setText("sgame");
        state.ListLoaded = true;
        state.ListPosition = 1;
        state.CurrentSong = 5;
        state.StatusGlyph = kGlyphPlaying;
        state.Minutes = "01";
        state.Seconds = "23";
        state.BlinkCounter = 0;
    }

    Program program_;
    std::unique_ptr<PlayerWindow> window_;
};

TEST_F(DisplayWindow, ShowsTheSongInBothReadoutsAndNamesItForScreenReaders) {
    window_->ShowSongName(5);
    window_->RedrawDigits();

    const QString line =
        "#005 Stage 1 - Over the Harbour Lights and Far Away into the Night  <01:23>";
    EXPECT_EQ(line, Find<DisplayPanel>(*window_, "display_panel_")->Readout().Title());
    EXPECT_EQ(line, Find<ReadoutWidget>(*window_, "song_title_line_")->accessibleName());
    EXPECT_EQ(QString("Song 005, playing, 01:23"),
              Find<ReadoutWidget>(*window_, "song_readout_")->accessibleName());
    EXPECT_EQ(QString("sgame: #005 Stage 1 - Over the Harbour Lights and Far Away into the Night"),
              Find<PlayerTray>(*window_, "tray_")->Tip());
    EXPECT_EQ(83000, program_.state.SongPlayTime);

    // The built-in glyph strip came from the resources: lit segments show.
    EXPECT_GT(DarkPixels(Find<ReadoutWidget>(*window_, "song_readout_")->ShownImage()), 200);
    EXPECT_GT(DarkPixels(Find<ReadoutWidget>(*window_, "song_title_line_")->ShownImage()), 50);

    // What the default theme does to the panel, so that the picture looks as it will.
    QPixmap panel(Find<QLabel>(*window_, "background_image_")->size());
    panel.fill(QColor(0xDB, 0xCC, 0xA5));
    Find<QLabel>(*window_, "background_image_")->setPixmap(panel);
    for (QFrame* box : {Find<QFrame>(*window_, "info_box_"), Find<QFrame>(*window_, "level_box_"),
                        Find<QFrame>(*window_, "title_box_")})
        box->setStyleSheet("background-color: #BDB091; border: 1px solid #494439;");
    Find<QFrame>(*window_, "level_box_")->setStyleSheet("border: 1px solid #494439;");
    Find<QLabel>(*window_, "game_title_label_")->setText("Super Game (World)");
    Find<QLabel>(*window_, "maker_label_")->setText("Demo Works 1990");
    Find<QLabel>(*window_, "system_label_")->setText("Demo PSG board");
    Find<QLabel>(*window_, "hardware_label_")->setText("PSG x 3");
    const QTemporaryDir pictures;
    EXPECT_TRUE(window_->grab().save(pictures.filePath("display.png")));
}

}  // namespace

// A read-out on a shown window, and the regions of its paint events.
struct ShownReadout : QObject {
    ShownReadout() {
        top.resize(60, 20);
        readout = new ReadoutWidget(&top);
        readout->setGeometry(0, 0, 40, 10);
        first.fill(Qt::black);
        readout->ShowImage(first);
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
        QTest::qWait(20);
        readout->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    QImage WithWhiteAt(std::initializer_list<int> columns) const {
        QImage image = first.copy();
        for (const int x : columns) image.setPixelColor(x, 5, Qt::white);
        return image;
    }

    QWidget top;
    ReadoutWidget* readout = nullptr;
    QImage first{40, 10, QImage::Format_RGB888};
    std::vector<QRegion> painted;
};

// A read-out repaints one rectangle around the columns that changed: a clip of
// many separate runs (a moving title changes columns all along the line) sends
// Qt's paint down its span-by-span path on worker threads.
TEST(ReadoutRepaint, ChangedColumnsArePaintedAsOneRectangle) {
    ShownReadout shown;
    const QImage second = shown.WithWhiteAt({3, 4, 17, 30});
    shown.readout->ShowImage(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.painted.empty(); }));
    EXPECT_EQ(1, shown.painted.back().rectCount());
    EXPECT_EQ(QRect(3, 0, 28, 10), shown.painted.back().boundingRect());
    EXPECT_EQ(second, shown.readout->ShownImage());
}

// Presented with the meter's frames, changes wait for the next frame and then
// are painted together; turning that off paints what waits at once.
TEST(ReadoutRepaint, WithFramesChangesWaitForTheNextFrameAndArePaintedOnce) {
    ShownReadout shown;
    shown.readout->SetPresentedWithFrames(true);
    shown.readout->ShowImage(shown.WithWhiteAt({5}));
    shown.readout->ShowImage(shown.WithWhiteAt({5, 20}));
    QTest::qWait(30);
    EXPECT_TRUE(shown.painted.empty());
    EXPECT_EQ(shown.WithWhiteAt({5, 20}), shown.readout->ShownImage());

    shown.readout->PresentPending();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.painted.empty(); }));
    QTest::qWait(20);
    ASSERT_EQ(1u, shown.painted.size());
    EXPECT_EQ(QRect(5, 0, 16, 10), shown.painted[0].boundingRect());

    shown.readout->PresentPending();  // nothing new: no paint
    shown.readout->ShowImage(shown.WithWhiteAt({33}));
    QTest::qWait(20);
    EXPECT_EQ(1u, shown.painted.size());
    shown.readout->SetPresentedWithFrames(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.painted.size() == 2; }));
    EXPECT_TRUE(shown.painted[1].boundingRect().contains(QRect(33, 0, 1, 10)));
}
