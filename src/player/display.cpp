// The song number display and the title line of the player window: both are
// composed off screen and handed to their widgets whole.
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>

#include "player/digit_cells.h"
#include "player/digit_compose.h"
#include "player/player_window.h"
#include "player/readout_widget.h"
#include "player/song_name.h"
#include "resources/builtin_glyphs.h"

namespace {

// The built-in theme's panel colour, until a theme hands its picture over.
constexpr uint32_t kDefaultPanelColor = 0xA5CCDB;

}  // namespace

void TForm1::CreateDisplayBuffers() {
    DigitStrip = QImage(kDigits3Resource);
    BackgroundPicture = QImage(Image4->size(), QImage::Format_RGB888);
    BackgroundPicture.fill(PlatformColor(kDefaultPanelColor));
    DigitBuffer = QImage(PaintBox1->size(), QImage::Format_RGB888);
    DigitBuffer.fill(PlatformColor(kDefaultPanelColor));
    SongLineBuffer = QImage(pbSong->size(), QImage::Format_RGB888);
    SongLineBuffer.fill(PlatformColor(display_theme_.TB_BGCOLOR));
    connect(PaintBox1, &ReadoutWidget::clicked, this, &TForm1::PaintBox1Click);
    connect(pbSong, &ReadoutWidget::clicked, this, &TForm1::pbSongClick);
}

void TForm1::SetDisplayTheme(const DisplayTheme& theme, const QImage& digit_strip,
                             const QImage& background_picture) {
    display_theme_ = theme;
    DigitStrip = digit_strip;
    BackgroundPicture = background_picture;
}

QImage TForm1::BackgroundUnder(const QWidget* control) const {
    // Both lie on Panel1; the picture starts at Image4's place.
    return BackgroundPicture.copy(control->geometry().translated(-Image4->pos()))
        .convertToFormat(QImage::Format_RGB888);
}

void TForm1::BufferDigits() {
    const DigitDisplayState display{state_.CurrentSong, settings_.HEXADECIMAL, state_.StatusGlyph,
                                    state_.Minutes,     state_.Seconds,        state_.BlinkCounter};
    ComposeDigits(DigitBuffer, BackgroundUnder(PaintBox1), DigitStrip, DigitCells(display),
                  display_theme_);
    const QString description = DigitDisplayDescription(display);
    if (PaintBox1->accessibleName() != description) PaintBox1->setAccessibleName(description);
}

void TForm1::DrawDigits() {
    if (DisplaySuspended) return;
    PaintBox1->ShowImage(DigitBuffer);
}

void TForm1::ShowSongName(int32_t song) {
    const SongName name =
        BuildSongName({song, state_.ListLoaded, state_.ListPosition, &program_.track_list,
                       lblZip->text(), settings_.LANGUAGE, settings_.HEXADECIMAL});
    state_.SongPlayTime = name.play_time_ms;
    state_.SongTitle = name.title;
    if (name.tray_tip) {
        TrayTip = *name.tray_tip;
        if (tray_tip_update)
            tray_tip_update(TrayTip);
        else
            TrayTipUpdate(TrayTip);
    }
    if (name.line) SetSongLabel(*name.line, true);
}

void TForm1::PrepareSongLineBackground() {
    // A theme with a background picture hides the title box; the line then
    // shows the picture under it.
    if (!Shape3->isHidden())
        SongLineBuffer.fill(PlatformColor(display_theme_.TB_BGCOLOR));
    else
        SongLineBuffer = BackgroundUnder(pbSong);
}

namespace {

void DrawLineText(QImage& buffer, const QFont& font, const QColor& color, const QString& text,
                  int x) {
    QPainter painter(&buffer);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(x, QFontMetricsF(font).ascent()), text);
}

}  // namespace

void TForm1::SetSongLabel(const QString& text, bool restart) {
    PrepareSongLineBackground();
    const QFontMetrics metrics(pbSong->font());
    song_line_width_px_ = metrics.horizontalAdvance(text);
    song_line_cycle_px_ = metrics.horizontalAdvance(text + QLatin1String(kTickerGap));
    if (restart) RestartTicker(ticker_, song_line_width_px_, pbSong->width());
    if (restart || !ticker_.Scrolling)
        DrawLineText(SongLineBuffer, pbSong->font(), PlatformColor(display_theme_.TB_SONGCOLOR),
                     text, 0);
    SongLine = text;
    pbSong->setAccessibleName(text);
    DrawSongLabel();
}

void TForm1::DrawSongLabel() { pbSong->ShowImage(SongLineBuffer); }

void TForm1::StepTitleTicker() {
    const std::optional<int32_t> x =
        StepTicker(ticker_, song_line_cycle_px_, settings_.KEEP_SCROLL);
    if (!x) return;
    PrepareSongLineBackground();
    DrawLineText(SongLineBuffer, pbSong->font(), PlatformColor(display_theme_.TB_SONGCOLOR),
                 SongLine + QLatin1String(kTickerGap) + SongLine, *x);
    DrawSongLabel();
}

void TForm1::pbSongClick() { ClickTicker(ticker_, song_line_width_px_, pbSong->width()); }

void TForm1::ShowGainText(const QString& text) { track_list_view_->SetGainText(text); }
