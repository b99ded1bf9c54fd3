// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/song_readout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "player/digit_compose.h"
#include "player/readout_widget.h"
#include "resources/builtin_glyphs.h"

namespace {

// The built-in theme's panel colour, until a theme hands its picture over.
constexpr uint32_t kDefaultPanelColor = 0xA5CCDB;

void DrawLineText(QImage& buffer, const QFont& font, const QColor& color, const QString& text,
                  int x) {
    QPainter painter(&buffer);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(x, QFontMetricsF(font).ascent()), text);
}

// The title line is composed in the screen's 32-bit format: a moving title
// is filled, copied, compared and painted 50 times a second, and 24-bit
// pixels would be converted at each of those.
constexpr QImage::Format kTitleFormat = QImage::Format_RGB32;

QImage Filled(QSize size, uint32_t color, QImage::Format format = QImage::Format_RGB888) {
    QImage image(size, format);
    image.fill(PlatformColor(color));
    return image;
}

// What drawing `strip` at (x, 0) over `background` gives, for two images of
// one 32-bit format and height, copied row by row: no painter for a step.
void CopyStripAt(QImage& line, const QImage& strip, int32_t x, QRgb background) {
    // The read-out shares the last line: a fresh image, not a copy of that one.
    if (!line.isDetached()) line = QImage(line.size(), line.format());
    line.fill(background);
    const int first = std::max(0, x);
    const int last = std::min(line.width(), x + strip.width());
    if (first >= last) return;
    const auto bytes = static_cast<size_t>(last - first) * sizeof(QRgb);
    for (int y = 0; y < line.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(strip.constScanLine(y)) + (first - x);
        std::memcpy(reinterpret_cast<QRgb*>(line.scanLine(y)) + first, from, bytes);
    }
}

}  // namespace

SongReadout::SongReadout(ReadoutWidget* digits, ReadoutWidget* title_line,
                         const QWidget* panel_picture, const QWidget* title_box)
    : digits_(digits),
      title_line_(title_line),
      panel_picture_(panel_picture),
      title_box_(title_box),
      digit_strip_(kDigits3Resource),
      picture_(Filled(panel_picture->size(), kDefaultPanelColor)),
      digit_buffer_(Filled(digits->size(), kDefaultPanelColor)),
      title_buffer_(Filled(title_line->size(), theme_.TB_BGCOLOR, kTitleFormat)) {
    connect(digits_, &ReadoutWidget::clicked, this, &SongReadout::digitsClicked);
    connect(title_line_, &ReadoutWidget::clicked, this, &SongReadout::RestartTicker);
}

void SongReadout::SetTheme(const DisplayTheme& theme, const QImage& digit_strip,
                           const QImage& panel_picture) {
    theme_ = theme;
    digit_strip_ = digit_strip;
    picture_ = panel_picture;
    ticker_strip_ = QImage();
}

QImage SongReadout::PictureUnder(const QWidget* control, QImage::Format format) const {
    // Both lie on the same panel; the picture starts at panel_picture_'s place.
    return picture_.copy(control->geometry().translated(-panel_picture_->pos()))
        .convertToFormat(format);
}

void SongReadout::ComposeDigits(const DigitDisplayState& display) {
    ::ComposeDigits(digit_buffer_, PictureUnder(digits_, QImage::Format_RGB888), digit_strip_,
                    DigitCells(display), theme_);
    const QString description = DigitDisplayDescription(display);
    if (digits_->accessibleName() != description) digits_->setAccessibleName(description);
}

void SongReadout::ShowDigits() { digits_->ShowImage(digit_buffer_); }

void SongReadout::PrepareTitleBackground() {
    // A theme with a background picture hides the title box; the line then
    // shows the picture under it.
    if (!title_box_->isHidden())
        title_buffer_.fill(PlatformColor(theme_.TB_BGCOLOR));
    else
        title_buffer_ = PictureUnder(title_line_, kTitleFormat);
}

void SongReadout::SetTitle(const QString& text, bool restart) {
    PrepareTitleBackground();
    const QFontMetrics metrics(title_line_->font());
    title_width_px_ = metrics.horizontalAdvance(text);
    title_cycle_px_ = metrics.horizontalAdvance(text + QLatin1String(kTickerGap));
    if (restart) {
        ::RestartTicker(ticker_, title_width_px_, title_line_->width());
        emit tickerRestarted();
        if (ticker_.Scrolling) emit tickerStarted();
    }
    if (restart || !ticker_.Scrolling)
        DrawLineText(title_buffer_, title_line_->font(), PlatformColor(theme_.TB_SONGCOLOR), text,
                     0);
    title_ = text;
    ticker_strip_ = QImage();
    title_line_->setAccessibleName(text);
    ShowTitle();
}

void SongReadout::ShowTitle() { title_line_->ShowImage(title_buffer_); }

bool SongReadout::CanBeSeen() const {
    return title_line_->isVisible() && !title_line_->window()->isMinimized();
}

void SongReadout::StepTicker(bool keep_scroll, uint32_t steps) {
    std::optional<int32_t> x;
    for (; steps > 0 && ticker_.Scrolling; --steps) {
        if (const std::optional<int32_t> step = ::StepTicker(ticker_, title_cycle_px_, keep_scroll))
            x = step;
    }
    // A window nobody sees gets the line composed at its next step once it
    // shows; the step that stops the ticker is always drawn, as it stays.
    if (!x || (ticker_.Scrolling && !CanBeSeen())) return;
    ComposeTickerAt(*x);
    ShowTitle();
}

void SongReadout::ComposeTickerAt(int32_t x) {
    auto text = [this] { return title_ + QLatin1String(kTickerGap) + title_; };
    const QColor ink = PlatformColor(theme_.TB_SONGCOLOR);
    if (title_box_->isHidden()) {
        // Text over a picture: drawn afresh at every step.
        PrepareTitleBackground();
        DrawLineText(title_buffer_, title_line_->font(), ink, text(), x);
        return;
    }
    // Over the box's flat colour the text is drawn once; a step copies the
    // part that shows at x. Whole pixels apart, the pixels are the same.
    if (ticker_strip_.isNull() || ticker_font_ != title_line_->font()) {
        ticker_font_ = title_line_->font();
        const QFontMetrics metrics(ticker_font_);
        // Room for a last glyph reaching past its advance.
        const int overhang_px = title_buffer_.height();
        ticker_strip_ =
            Filled({metrics.horizontalAdvance(text()) + overhang_px, title_buffer_.height()},
                   theme_.TB_BGCOLOR, kTitleFormat);
        DrawLineText(ticker_strip_, ticker_font_, ink, text(), 0);
    }
    CopyStripAt(title_buffer_, ticker_strip_, x, PlatformColor(theme_.TB_BGCOLOR).rgb());
}

void SongReadout::PresentTitleWithFrames(bool on) { title_line_->SetPresentedWithFrames(on); }

void SongReadout::PresentTitle() { title_line_->PresentPending(); }

void SongReadout::RestartTicker() {
    if (!::ClickTicker(ticker_, title_width_px_, title_line_->width())) return;
    emit tickerRestarted();
    emit tickerStarted();
}
