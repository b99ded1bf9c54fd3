// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the song read-out: what PlayerState and the settings
// say goes to SongReadout.
#include "player/display_panel.h"
#include "player/player_tray.h"
#include "player/player_window.h"
#include "player/song_name.h"
#include "player/song_readout.h"

// The readout belongs to the display panel, so display_panel_ must exist before this runs. A click
// on the digits toggles hexadecimal numbers, and the ticker's signals drive the clock.
void PlayerWindow::CreateDisplayBuffers() {
    song_display_ = &display_panel_->Readout();
    connect(song_display_, &SongReadout::digitsClicked, this, &PlayerWindow::ToggleHexNumber);
    connect(song_display_, &SongReadout::tickerStarted, this, &PlayerWindow::ScheduleClock);
    connect(song_display_, &SongReadout::tickerRestarted, this, &PlayerWindow::TickerRestarted);
}

void PlayerWindow::SetDisplayTheme(const DisplayTheme& theme, const QImage& digit_strip,
                                   const QImage& background_picture) {
    song_display_->SetTheme(theme, digit_strip, background_picture);
}

// The braces fill DigitDisplayState in field order (song, hexadecimal, status glyph, minutes,
// seconds, blink counter). Any change to that struct's field order must be matched here.
void PlayerWindow::BufferDigits() {
    song_display_->ComposeDigits({state_.CurrentSong, settings_.HEXADECIMAL, state_.StatusGlyph,
                                  state_.Minutes, state_.Seconds, state_.BlinkCounter});
}

void PlayerWindow::DrawDigits() {
    // While the display is suspended nothing is shown, though RedrawDigits still composes the
    // digits first.
    if (DisplaySuspended) return;
    song_display_->ShowDigits();
}

void PlayerWindow::RedrawDigits() {
    BufferDigits();
    DrawDigits();
}

void PlayerWindow::ShowSongName(int32_t song) {
    // The name takes the file name the panel shows under "File:". The tray tip and the song line
    // are set only when the built name provides them.
    const SongName name =
        BuildSongName({song, state_.ListLoaded, state_.ListPosition, &program_.track_list,
                       display_panel_->ZipName(), settings_.LANGUAGE, settings_.HEXADECIMAL});
    state_.SongPlayTime = name.play_time_ms;
    state_.SongTitle = name.title;
    if (name.tray_tip) tray_->SetTip(*name.tray_tip);
    if (name.line) SetSongLabel(*name.line, true);
    // The song's play time decides when the clock moves on.
    ScheduleClock();
}

void PlayerWindow::SetSongLabel(const QString& text, bool restart) {
    song_display_->SetTitle(text, restart);
}

const QString& PlayerWindow::SongLine() const { return song_display_->Title(); }

void PlayerWindow::DrawSongLabel() { song_display_->ShowTitle(); }

void PlayerWindow::RestartTitleTicker() { song_display_->RestartTicker(); }

// Only emits the text; whoever listens shows it.
void PlayerWindow::ShowGainText(const QString& text) { emit gainTextChanged(text); }
