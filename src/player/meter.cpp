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

void PlayerWindow::StartMeterThread() {
    level_meter_ = std::make_unique<LevelMeter>(display_panel_);
    connect(level_meter_.get(), &LevelMeter::clicked, this, &PlayerWindow::TogglePeaks);
    level_meter_->Start(
        {&program_.level_ring, &state_.Paused, &DisplaySuspended, &LevelStrip, nullptr},
        meter_frame_period);
    // The settings belong to the UI thread; the meter thread gets copies of
    // the two it reads, refreshed with every frame the UI thread shows.
    level_meter_->SetOptionsSource([this] { SyncMeterOptions(); });
    SyncMeterOptions();
}

bool PlayerWindow::MeterThreadRunning() const { return level_meter_ && level_meter_->Running(); }

MeterPaintBox* PlayerWindow::MeterBox() const {
    return level_meter_ ? level_meter_->Box() : nullptr;
}

void PlayerWindow::SyncMeterOptions() {
    if (level_meter_) level_meter_->SetOptions(settings_.PEAKS, settings_.FORCE_UPDATE);
}

void PlayerWindow::TogglePeaks() {
    settings_.PEAKS = !settings_.PEAKS;
    SyncMeterOptions();
}
