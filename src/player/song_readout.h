// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>

#include "player/digit_cells.h"
#include "player/display_theme.h"
#include "player/title_ticker.h"

class QWidget;
class ReadoutWidget;

// The song read-out of the player window: the song number display (number,
// status glyph, time) and the title line with its ticker. Both are composed
// off screen over the panel's picture; the widgets repaint only the pixels
// that changed, and nothing is composed for a window that cannot be seen.
class SongReadout : public QObject {
    Q_OBJECT

public:
    // `panel_picture` is the control the theme's picture lies on; a shown
    // `title_box` hides that picture under the title line.
    SongReadout(ReadoutWidget* digits, ReadoutWidget* title_line, const QWidget* panel_picture,
                const QWidget* title_box);

    // The theme's values and bitmaps: the glyph strip and the picture of
    // `panel_picture` (its size). The owner redraws after.
    void SetTheme(const DisplayTheme& theme, const QImage& digit_strip,
                  const QImage& panel_picture);

    // Composes the song number display from `display`; ShowDigits puts it on screen.
    void ComposeDigits(const DigitDisplayState& display);
    void ShowDigits();

    // Puts `text` on the title line; `restart` re-measures it and restarts or
    // stops the ticker, without it a running ticker draws it at its next step.
    void SetTitle(const QString& text, bool restart);
    void ShowTitle();
    const QString& Title() const { return title_; }

    // `steps` ticks of the 10 ms clock for the ticker, drawn as one; does
    // nothing unless it moves.
    void StepTicker(bool keep_scroll, uint32_t steps = 1);
    bool TickerMoving() const { return ticker_.Scrolling; }
    const TitleTicker& Ticker() const { return ticker_; }
    // A click on the title line.
    void RestartTicker();

    // While the level meter's frames run, the title line's changes reach the
    // screen with the meter's next frame (at most one frame later), in its
    // paint pass: a moving title then costs no paint pass of its own.
    void PresentTitleWithFrames(bool on);
    void PresentTitle();

signals:
    void digitsClicked();
    // The ticker moves from the next tick on: the clock must tick again.
    void tickerStarted();
    // The ticker starts over (a new title, a click): ticks before count no more.
    void tickerRestarted();

private:
    QImage PictureUnder(const QWidget* control, QImage::Format format) const;
    void PrepareTitleBackground();
    void ComposeTickerAt(int32_t x);
    bool CanBeSeen() const;

    ReadoutWidget* digits_;
    ReadoutWidget* title_line_;
    const QWidget* panel_picture_;
    const QWidget* title_box_;

    DisplayTheme theme_;
    QImage digit_strip_;
    QImage picture_;  // the picture of panel_picture_
    QImage digit_buffer_;
    QImage title_buffer_;
    // The title, its gap and the title again over the title box's colour,
    // drawn once per text: the ticker's steps copy from it.
    QImage ticker_strip_;
    QFont ticker_font_;  // the font ticker_strip_ was drawn in
    QString title_;
    TitleTicker ticker_;
    int32_t title_width_px_ = 0;
    int32_t title_cycle_px_ = 0;  // title_ + the ticker's gap
};
