// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>

#include "model/level_ring.h"
#include "player/level_meter.h"
#include "player/meter_animation.h"
#include "player/meter_box.h"
#include "player/meter_columns.h"
#include "resources/builtin_glyphs.h"

namespace {

const QRgb kMeterBackground = qRgb(73, 68, 57);

// A strip whose six columns are flat colours, so a pixel tells its column.
const QRgb kColumnColours[6] = {qRgb(10, 0, 0), qRgb(20, 0, 0), qRgb(30, 0, 0),
                                qRgb(40, 0, 0), qRgb(50, 0, 0), qRgb(60, 0, 0)};

QImage FlatStrip(int width = 60, int height = 145) {
    QImage strip(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) strip.setPixel(x, y, kColumnColours[x / 10 % 6]);
    return strip;
}

// Which strip column (0..5) every shown row of `column` came from, top to bottom.
std::vector<int> SourceColumns(const QImage& column) {
    std::vector<int> sources;
    for (int y = 0; y < kMeterStripRows; ++y) {
        const QRgb pixel = column.pixel(5, y);
        int source = -1;
        for (int k = 0; k < 6; ++k)
            if (pixel == kColumnColours[k]) source = k;
        sources.push_back(source);
    }
    return sources;
}

TEST(MeterColumns, EachChannelTakesItsUnlitLitAndPeakColumns) {
    const struct {
        const char* name;
        int32_t strip_x;
        int shown;
        int peak_level;  // 0: no mark
        int unlit, lit, peak;
    } cases[] = {
        {"left, empty bar", kLeftStripX, 0, 0, 0, 1, 2},
        {"left, level 10 with a mark at 20", kLeftStripX, 10, 20, 0, 1, 2},
        {"right, full bar with its mark on top", kRightStripX, 48, 48, 3, 4, 5},
        {"right, level 1", kRightStripX, 1, 0, 3, 4, 5},
    };
    const QImage strip = FlatStrip();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeterChannel channel;
        channel.shown = c.shown;
        channel.peak = c.peak_level;
        QImage column = NewMeterColumn();
        ComposeMeterColumn(column, strip, c.strip_x, ColumnRows(channel, true));
        // The bar's lit rows; a mark's three rows, drawn over the bar.
        std::vector<int> expected(kMeterStripRows);
        for (int y = 0; y < kMeterStripRows; ++y) {
            const bool lit = y >= kMeterStripRows - 3 * c.shown;
            const int peak_top = kMeterStripRows - 3 * c.peak_level;
            const bool mark = c.peak_level > 0 && y >= peak_top && y < peak_top + 3;
            expected[static_cast<size_t>(y)] = mark ? c.peak : lit ? c.lit : c.unlit;
        }
        EXPECT_EQ(expected, SourceColumns(column));
    }
}

TEST(MeterColumns, BuiltInStripShowsTheRedTopSegmentAtFullScale) {
    const QImage strip = QImage(kLevel3Resource).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(QSize(60, 145), strip.size());
    MeterChannel full;
    full.shown = 48;
    full.peak = 48;
    QImage column = NewMeterColumn();
    ComposeMeterColumn(column, strip, kRightStripX, ColumnRows(full, true));
    EXPECT_EQ(kMeterBackground, column.pixel(5, 0));  // the margin
    for (const int row : {1, 2}) {                    // the peak mark's red segment over the bar's
        const QColor top = column.pixelColor(5, row);
        EXPECT_GT(top.red(), 200) << row;
        EXPECT_LT(top.green(), 130) << row;
        EXPECT_LT(top.blue(), 110) << row;
    }
    EXPECT_EQ(kMeterBackground, column.pixel(5, 3));  // the gap under the segment
    const QColor below = column.pixelColor(5, 4);     // level 47: lit, not red
    EXPECT_GT(below.green(), 150);

    MeterChannel silent;
    QImage empty = NewMeterColumn();
    ComposeMeterColumn(empty, strip, kLeftStripX, ColumnRows(silent, true));
    for (int y = 0; y < kMeterStripRows; ++y) ASSERT_EQ(kMeterBackground, empty.pixel(5, y)) << y;
}

TEST(MeterColumns, PixelsAStripTooSmallLacksAreBlack) {
    const QImage strip = FlatStrip(35, 100);  // the right unlit column is 5 pixels wide
    MeterChannel channel;
    channel.shown = 10;
    QImage column = NewMeterColumn();
    ComposeMeterColumn(column, strip, kRightStripX, ColumnRows(channel, false));
    EXPECT_EQ(kColumnColours[3], column.pixel(2, 50));
    EXPECT_EQ(qRgb(0, 0, 0), column.pixel(8, 50));   // right of the strip
    EXPECT_EQ(qRgb(0, 0, 0), column.pixel(2, 110));  // below it
    EXPECT_EQ(qRgb(0, 0, 0), column.pixel(2, 130));  // the lit column is missing
}

// A frame composes only the rows that changed since the last one: the result
// must be the column composed whole, whatever the bar and mark did.
TEST(MeterColumns, ComposingTheChangedRowsGivesTheWholeColumn) {
    const QImage strip = FlatStrip();
    std::vector<MeterColumnRows> looks;
    for (const int shown : {0, 1, 2, 16, 17, 47, 48})
        for (const double peak : {0.0, 0.5, 1.0, 2.9, 17.0, 20.0, 48.0})
            for (const bool peaks : {false, true}) {
                MeterChannel channel;
                channel.shown = shown;
                channel.peak = peak;
                looks.push_back(ColumnRows(channel, peaks));
            }
    int wrong = 0;
    for (const MeterColumnRows& before : looks)
        for (const MeterColumnRows& after : looks) {
            QImage column = NewMeterColumn();
            ComposeMeterColumn(column, strip, kRightStripX, before);
            ComposeMeterColumnRows(column, strip, kRightStripX, after,
                                   ChangedMeterRows(before, after));
            QImage whole = NewMeterColumn();
            ComposeMeterColumn(whole, strip, kRightStripX, after);
            if (column != whole) ++wrong;
        }
    EXPECT_EQ(0, wrong);
    // A bar one level up changes its three rows only.
    const MeterRowSpan one_up = ChangedMeterRows({145 - 30, -1}, {145 - 33, -1});
    EXPECT_EQ(145 - 33, one_up.first);
    EXPECT_EQ(145 - 30, one_up.end);
}

// Meter frames driven by hand.
class HandDrivenMeter : public ::testing::Test {
protected:
    void SetUp() override {
        strip_ = QImage(kLevel3Resource).convertToFormat(QImage::Format_RGB32);
    }
    void FrameShown() { animation_.Frame(); }

    LevelRing ring_;
    std::atomic<bool> paused_{false};
    std::atomic<bool> suspended_{false};
    QImage strip_;
    bool peaks_ = true;
    MeterPaintBox box_{nullptr};
    MeterAnimation animation_{{&ring_, &paused_, &suspended_, &strip_, &peaks_, &box_}};
};

bool ShowsOnlyBackground(const QImage& column) {
    for (int y = 0; y < kMeterStripRows; ++y)
        if (column.pixel(5, y) != kMeterBackground) return false;
    return true;
}

TEST_F(HandDrivenMeter, PeaksOffKeepsTheMarksMovingAndOnShowsThemAtOnce) {
    ring_.LevelLeft = 48;
    FrameShown();
    ring_.LevelLeft = 0;
    peaks_ = false;
    for (int frame = 0; frame < 30; ++frame) FrameShown();
    // The bar is down and the mark hidden, five frames into its fall.
    EXPECT_TRUE(ShowsOnlyBackground(box_.ShownLeft()));
    EXPECT_NEAR(48 - 0.13 * 15, animation_.State().left.peak, 1e-9);

    peaks_ = true;
    FrameShown();
    EXPECT_NEAR(48 - 0.13 * 21, animation_.State().left.peak, 1e-9);  // 45.27: level 45
    const int mark_top = kMeterStripRows - 3 * 45;
    EXPECT_NE(kMeterBackground, box_.ShownLeft().pixel(5, mark_top));
    EXPECT_NE(kMeterBackground, box_.ShownLeft().pixel(5, mark_top + 1));
    EXPECT_EQ(kMeterBackground, box_.ShownLeft().pixel(5, mark_top - 1));
}

TEST_F(HandDrivenMeter, WhileSuspendedFramesMoveOnButShowNothing) {
    ring_.LevelLeft = 30;
    ring_.LevelRight = 30;
    FrameShown();
    const QImage before = box_.ShownRight().copy();
    suspended_ = true;
    ring_.LevelRight = 48;
    FrameShown();
    EXPECT_EQ(48, animation_.State().right.shown);
    EXPECT_EQ(before, box_.ShownRight());
    suspended_ = false;
    FrameShown();
    EXPECT_NE(before, box_.ShownRight());
}

TEST_F(HandDrivenMeter, ScreenReadersHearTheLevels) {
    ring_.LevelLeft = 12;
    ring_.LevelRight = 40;
    FrameShown();
    EXPECT_EQ(QString("Level left 12, right 40"), box_.accessibleDescription());
}

// Descriptions are spaced out, but the last levels of a burst are still
// described when no frame follows them (steady levels send none).
TEST(MeterDescription, TheLastLevelsAreDescribedAlthoughNoFrameFollows) {
    MeterPaintBox box(nullptr);
    const QImage column = NewMeterColumn();
    box.DrawMeter(column, column, 10, 20);
    EXPECT_EQ(QString("Level left 10, right 20"), box.accessibleDescription());
    box.DrawMeter(column, column, 41, 35);
    EXPECT_EQ(QString("Level left 10, right 20"), box.accessibleDescription());  // too soon
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return box.accessibleDescription() == "Level left 41, right 35"; }, 2000));
}

// While frames keep coming, the first one after the period describes its
// levels itself; the timer waits a little longer, so it never fires.
TEST(MeterDescription, AFrameAfterThePeriodDescribesBeforeTheTimer) {
    MeterPaintBox box(nullptr);
    const QImage column = NewMeterColumn();
    box.DrawMeter(column, column, 10, 20);
    box.DrawMeter(column, column, 41, 35);  // too soon: left to the timer
    QThread::msleep(265);
    QCoreApplication::processEvents();  // a timer due at the period's end would fire here
    box.DrawMeter(column, column, 41, 36);
    EXPECT_EQ(QString("Level left 41, right 36"), box.accessibleDescription());
}

// Records the regions a widget and its children paint, in the widget's
// coordinates.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) : root_(widget) {
        widget.installEventFilter(this);
        for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
    }
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QPoint offset = static_cast<QWidget*>(watched)->mapTo(&root_, QPoint(0, 0));
            regions.push_back(static_cast<QPaintEvent*>(event)->region().translated(offset));
        }
        return false;
    }

private:
    QWidget& root_;
};

// A meter on a window that can be seen, driven by hand.
class QuietMeter : public ::testing::Test {
protected:
    void SetUp() override {
        strip_ = QImage(kLevel3Resource).convertToFormat(QImage::Format_RGB32);
        window_.resize(60, 160);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            animation_.Frame();
            QCoreApplication::processEvents();
        }
    }

    LevelRing ring_;
    std::atomic<bool> paused_{false};
    std::atomic<bool> suspended_{false};
    QImage strip_;
    bool peaks_ = true;
    QWidget window_;
    MeterPaintBox* box_ = new MeterPaintBox(&window_);
    MeterAnimation animation_{{&ring_, &paused_, &suspended_, &strip_, &peaks_, box_}};
};

TEST_F(QuietMeter, SteadyLevelsPaintNothingAndAChangePaintsOnlyItsColumnRows) {
    ring_.LevelLeft = 30;
    ring_.LevelRight = 20;
    Frames(3);
    QTest::qWait(30);  // repaints are requested, and run a few ms later
    PaintRecorder painted(*box_);
    Frames(40);
    QTest::qWait(30);
    EXPECT_TRUE(painted.regions.empty());

    ring_.LevelLeft = 33;  // one level up: three rows more of the left bar lit
    Frames(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !painted.regions.empty(); }, 1000));
    QTest::qWait(30);
    QRegion all;
    for (const QRegion& region : painted.regions) all += region;
    // From the new top down to the old peak mark's rows, in the left column.
    const int top_row = kMeterStripRows - 3 * 33;
    const QRect bar_and_old_mark(0, top_row, kMeterColumnWidth, 3 * 3 + 3);
    EXPECT_TRUE(bar_and_old_mark.contains(all.boundingRect())) << all.boundingRect().bottom();
    EXPECT_EQ(top_row, all.boundingRect().top());
}

TEST_F(QuietMeter, TheColumnsShowTheirFramesAndTheGapBetweenThemWhatLiesBehind) {
    QPalette palette = window_.palette();
    palette.setColor(QPalette::Window, QColor(0, 200, 0));
    window_.setPalette(palette);
    ring_.LevelLeft = 48;
    ring_.LevelRight = 48;
    Frames(1);
    QTest::qWait(30);
    const QImage shown = window_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint box = box_->pos();
    EXPECT_EQ(box_->ShownLeft().pixel(5, 100), shown.pixel(box + QPoint(5, 100)));
    EXPECT_EQ(box_->ShownRight().pixel(5, 100), shown.pixel(box + QPoint(13 + 5, 100)));
    EXPECT_EQ(qRgb(0, 200, 0), shown.pixel(box + QPoint(11, 100)));
}

TEST_F(QuietMeter, AThemesNewStripIsShownAlthoughTheLevelsStand) {
    ring_.LevelLeft = 30;
    Frames(3);
    const QImage before = box_->ShownLeft().copy();
    strip_ = FlatStrip();
    Frames(1);
    EXPECT_NE(before, box_->ShownLeft());
    EXPECT_EQ(kColumnColours[0], box_->ShownLeft().pixel(5, 0));
}

// A LevelMeter started on a shown window, running a frame every millisecond
// from inputs the test sets.
struct MeterOnWindow {
    MeterOnWindow(QImage level_strip, bool peaks_on)
        : strip(std::move(level_strip)), peaks(peaks_on) {
        window.resize(60, 160);
        window.show();
        meter.Start({&ring, &paused, &suspended, &strip, &peaks, nullptr, &playing},
                    std::chrono::milliseconds(1));
    }

    LevelRing ring;
    std::atomic<bool> paused{false};
    std::atomic<bool> suspended{false};
    QImage strip;
    const bool peaks;
    const bool playing = true;
    QWidget window;
    LevelMeter meter{&window};
};

// The meter of a window nobody can see does not run.
TEST(LevelMeterOnAWindow, RestsWhileTheWindowIsMinimisedOrHidden) {
    struct Case {
        const char* name;
        void (*leave)(QWidget&);
        void (*come_back)(QWidget&);
    };
    const Case cases[] = {
        {"minimised", [](QWidget& w) { w.showMinimized(); }, [](QWidget& w) { w.showNormal(); }},
        {"hidden", [](QWidget& w) { w.hide(); }, [](QWidget& w) { w.show(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeterOnWindow on(QImage(kLevel3Resource).convertToFormat(QImage::Format_RGB32), true);
        LevelMeter& meter = on.meter;
        on.ring.LevelLeft = 40;
        const QImage empty = NewMeterColumn();
        ASSERT_TRUE(QTest::qWaitFor([&] { return meter.Box()->ShownLeft() != empty; }, 5000));

        c.leave(on.window);
        QTest::qWait(30);  // a frame under way when the window went may still land
        const QImage at_rest = meter.Box()->ShownLeft().copy();
        on.ring.LevelLeft = 10;
        QTest::qWait(100);
        EXPECT_EQ(at_rest, meter.Box()->ShownLeft());

        c.come_back(on.window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return meter.Box()->ShownLeft() != at_rest; }, 5000));
        meter.End();
    }
}

// The running meter: its timer runs the frames on the UI thread, and once
// ended it draws no more and its box is gone.
TEST(LevelMeterOnAWindow, RunsFramesUntilEndedAndThenLeavesNoBox) {
    MeterOnWindow on(FlatStrip(), false);
    LevelMeter& meter = on.meter;
    on.ring.LevelLeft = 48;
    on.paused = true;  // the bar then falls two levels a frame
    ASSERT_NE(nullptr, meter.Box());
    EXPECT_EQ(&on.window, meter.Box()->parentWidget());
    // The first frame lights row 100; later ones let the bar fall below it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return meter.Box()->ShownLeft().pixel(5, 100) == kColumnColours[1]; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return meter.Box()->ShownLeft().pixel(5, 100) == kColumnColours[0]; }, 5000));

    QPointer<MeterPaintBox> box = meter.Box();
    meter.End();
    EXPECT_FALSE(meter.Running());
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(nullptr, meter.Box());
    QTest::qWait(20);  // no timer left to run a frame on a box that is gone
}

// A paused meter whose bars and marks are down stops its timer: a stopped
// player with its window showing wakes nobody. Playing again, or a new level
// strip, wakes it.
TEST(LevelMeterOnAWindow, ComesToRestWhilePausedAndWakesForPlayOrANewStrip) {
    MeterOnWindow on(FlatStrip(), true);
    LevelMeter& meter = on.meter;
    QSignalSpy running(&meter, &LevelMeter::framesRunning);
    QSignalSpy frames(&meter, &LevelMeter::frameBegins);
    on.ring.LevelLeft = 48;
    on.paused = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !meter.Ticking(); }, 5000));
    // Others paint with the frames while they run: they hear when that ends.
    EXPECT_GT(frames.count(), 0);
    ASSERT_EQ(1, running.count());
    EXPECT_FALSE(running.takeFirst().at(0).toBool());
    const QImage at_rest = meter.Box()->ShownLeft().copy();
    EXPECT_EQ(kColumnColours[0], at_rest.pixel(5, kMeterStripRows - 1)) << "bar down";

    // A new strip shows once the meter is woken, and the meter rests again.
    on.strip = FlatStrip().copy();
    on.strip.fill(qRgb(9, 9, 9));
    meter.Wake();
    EXPECT_TRUE(meter.Ticking());
    ASSERT_EQ(1, running.count());
    EXPECT_TRUE(running.takeFirst().at(0).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !meter.Ticking(); }, 5000));
    EXPECT_EQ(qRgb(9, 9, 9), meter.Box()->ShownLeft().pixel(5, 100));

    // Playing again: levels come through.
    on.strip = FlatStrip();
    on.paused = false;
    on.ring.LevelLeft = 30;
    meter.Wake();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return meter.Box()->ShownLeft().pixel(5, kMeterStripRows - 1) == kColumnColours[1]; },
        5000));
    QTest::qWait(20);
    EXPECT_TRUE(meter.Ticking()) << "a playing meter never rests";
    meter.End();
}

}  // namespace
