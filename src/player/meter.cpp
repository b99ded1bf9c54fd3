// SPDX-License-Identifier: GPL-3.0-or-later
// The level meter of the player window: the window's side of LevelMeter.
#include "model/level_ring.h"
#include "player/display_panel.h"
#include "player/level_meter.h"
#include "player/player_window.h"

void PlayerWindow::ClearLevelRing() { program_.level_ring.Clear(); }

void PlayerWindow::ClearCurrentLevels() {
    program_.level_ring.LevelLeft = 0;
    program_.level_ring.LevelRight = 0;
}

void PlayerWindow::StartMeter() {
    level_meter_ = std::make_unique<LevelMeter>(display_panel_);
    connect(level_meter_.get(), &LevelMeter::clicked, this, &PlayerWindow::TogglePeaks);
    connect(level_meter_.get(), &LevelMeter::framesRunning, this,
            &PlayerWindow::SetTickerWithFrames);
    connect(level_meter_.get(), &LevelMeter::frameBegins, this, &PlayerWindow::StepTickerWithFrame);
    // FORCE_UPDATE is kept in the settings but changes nothing: the frames
    // run on the UI thread, which is the only one that can paint.
    level_meter_->Start({&program_.level_ring, &state_.Paused, &DisplaySuspended, &LevelStrip,
                         &settings_.PEAKS, nullptr, &state_.Playing},
                        meter_frame_period);
}

void PlayerWindow::WakeMeter() {
    if (level_meter_) level_meter_->Wake();
}

bool PlayerWindow::MeterRunning() const { return level_meter_ && level_meter_->Running(); }

MeterPaintBox* PlayerWindow::MeterBox() const {
    return level_meter_ ? level_meter_->Box() : nullptr;
}

void PlayerWindow::TogglePeaks() { settings_.PEAKS = !settings_.PEAKS; }
