// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/song_readout.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include "model/player_state.h"
#include "player/digit_compose.h"
#include "player/readout_widget.h"

namespace {

// Records the regions a widget paints.
class PaintRecorder : public QObject {
public:
    // Filtering starts at construction, so paints that came before are never recorded.
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    QRegion All() const {
        QRegion all;
        for (const QRegion& region : regions) all += region;
        return all;
    }
    std::vector<QRegion> regions;

protected:
    // Returns false so the paint still reaches the widget; the recorder only watches.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// The read-out's controls laid out as on the player's panel, shown.
class SongReadoutRig : public ::testing::Test {
protected:
    // The geometry places the digits and the title line inside the title box and the picture, as
    // on the panel. Waiting for exposure makes sure later paints are real ones, not deferred ones.
    void SetUp() override {
        panel_.resize(420, 180);
        picture_.setGeometry(30, 12, 377, 161);
        title_box_.setGeometry(68, 49, 333, 42);
        digits_->setGeometry(76, 20, 235, 22);
        title_line_->setGeometry(76, 72, 319, 14);
        readout_ = std::make_unique<SongReadout>(digits_, title_line_, &picture_, &title_box_);
        panel_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel_));
    }
    // Lets requested repaints run.
    static void Settle() { QTest::qWait(30); }

    QWidget panel_;
    QWidget picture_{&panel_};
    QWidget title_box_{&panel_};
    // Owned by panel_ as children; readout_ is declared last, so it is destroyed before the
    // widgets it was given.
    ReadoutWidget* digits_ = new ReadoutWidget(&panel_);
    ReadoutWidget* title_line_ = new ReadoutWidget(&panel_);
    std::unique_ptr<SongReadout> readout_;
};

TEST_F(SongReadoutRig, ATickOfTheClockRepaintsOnlyTheDigitThatChanged) {
    DigitDisplayState display{5, false, kGlyphPlaying, "01", "23", 0};
    readout_->ComposeDigits(display);
    readout_->ShowDigits();
    Settle();
    // Attached only after the first full paint has settled, so only paints from the later steps
    // count.
    PaintRecorder painted(*digits_);

    readout_->ComposeDigits(display);  // nothing changed
    readout_->ShowDigits();
    Settle();
    EXPECT_TRUE(painted.regions.empty());

    display.seconds = "24";
    readout_->ComposeDigits(display);
    readout_->ShowDigits();
    Settle();
    // Number 48, glyph 16, minutes 32, colon 8: the last digit is at x 120.
    ASSERT_FALSE(painted.regions.empty());
    // 48 + 16 + 32 + 8 = 104 is where the seconds start, and the second of their two 16 px digits
    // is at 120. Only "23" to "24" changes, so the whole repainted area must fit in that one digit
    // cell, 16 wide and as tall as the 22 px widget.
    EXPECT_TRUE(QRect(120, 0, 16, 22).contains(painted.All().boundingRect()))
        << painted.All().boundingRect().x() << "+" << painted.All().boundingRect().width();
}

// What the title line showed before its ticker copied from a drawn strip:
// the text, its gap and the text again, drawn at x over the box's colour.
QImage TextDrawnAt(const ReadoutWidget& line, const QString& title, int x) {
    // A default DisplayTheme gives the colours the rig's read-out uses, since no theme is loaded.
    const DisplayTheme theme;
    QImage expected(line.size(), QImage::Format_RGB32);
    expected.fill(PlatformColor(theme.TB_BGCOLOR));
    QPainter painter(&expected);
    painter.setFont(line.font());
    painter.setPen(PlatformColor(theme.TB_SONGCOLOR));
    painter.drawText(QPointF(x, QFontMetricsF(line.font()).ascent()),
                     title + QLatin1String(kTickerGap) + title);
    return expected;
}

TEST_F(SongReadoutRig, TheTickerRestsWithoutRepaintsThenShowsTheTextAtEachOffset) {
    // Long enough to be wider than the 319 px title line, so the ticker has to move.
    const QString title =
        "#005 Stage 1 - Over the Harbour Lights and Far Away into the Night  <01:23>";
    readout_->SetTitle(title, true);
    ASSERT_TRUE(readout_->TickerMoving());
    Settle();
    PaintRecorder painted(*title_line_);
    // Throughout the rest ticks the ticker stays put, so no repaint may occur.
    for (int tick = 0; tick < kTickerRestTicks; ++tick) readout_->StepTicker(false);
    Settle();
    EXPECT_TRUE(painted.regions.empty());

    // The same ticker beside it gives the offsets.
    TitleTicker mirror;
    // One full loop of the ticker: the text plus its gap, in pixels.
    const int cycle_px =
        QFontMetrics(title_line_->font()).horizontalAdvance(title + QLatin1String(kTickerGap));
    RestartTicker(mirror, 1000, 10);
    // The mirror skips the same rest ticks, so from here on its offsets line up tick by tick with
    // the read-out's.
    for (int tick = 0; tick < kTickerRestTicks; ++tick) StepTicker(mirror, cycle_px, false);
    int checked = 0;
    while (readout_->TickerMoving()) {
        readout_->StepTicker(false);
        const std::optional<int32_t> x = StepTicker(mirror, cycle_px, false);
        // Compares a sample of offsets, those divisible by 37, plus every step once the mirror has
        // stopped scrolling, so the test stays quick yet covers the whole loop; an empty x means
        // that step gave no new offset.
        if (x && (*x % 37 == 0 || !mirror.Scrolling)) {
            ASSERT_EQ(TextDrawnAt(*title_line_, title, *x), title_line_->ShownImage()) << *x;
            ++checked;
        }
    }
    // More than five comparisons proves the loop really scrolled and checked something.
    EXPECT_GT(checked, 5);
}

TEST_F(SongReadoutRig, AWindowThatCannotBeSeenComposesNoTickerSteps) {
    // Forty 'W's are wide enough to scroll; stepping past the rest ticks puts the ticker in motion
    // before the snapshot.
    readout_->SetTitle(QString(40, QChar('W')), true);
    for (int tick = 0; tick < kTickerRestTicks + 2; ++tick) readout_->StepTicker(true);
    const QImage before = title_line_->ShownImage();
    panel_.showMinimized();
    // While the window is minimized the steps compose nothing, so the shown image must stay
    // exactly as before.
    for (int tick = 0; tick < 40; ++tick) readout_->StepTicker(true);
    EXPECT_EQ(before, title_line_->ShownImage());
    panel_.showNormal();
    // Once the window is shown again, the steps change the image again.
    readout_->StepTicker(true);
    readout_->StepTicker(true);
    EXPECT_NE(before, title_line_->ShownImage());
}

}  // namespace
