// SPDX-License-Identifier: GPL-3.0-or-later
// Volume and mute: the mixer, the wheel and the Up and Down keys.
#include <QWheelEvent>

#include "player/player_window.h"
#include "player/volume_mapping.h"
#include "player/volume_panel.h"

namespace {

constexpr int kWheelNotch = 120;  // angle delta of one wheel notch

}  // namespace

void PlayerWindow::OpenMixer() {
    volume_->UseMixer(
        [this](int32_t level) { program_.engine->SetOption(ARCSND_OPT_MASTER_VOLUME, level); });
}

void PlayerWindow::StepVolume(int32_t delta) { volume_->Step(delta); }

void PlayerWindow::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels and touchpads add up to whole notches.
    wheel_angle_ += event->angleDelta().y();
    while (wheel_angle_ >= kWheelNotch) {
        wheel_angle_ -= kWheelNotch;
        StepVolume(kVolumeStep);
    }
    while (wheel_angle_ <= -kWheelNotch) {
        wheel_angle_ += kWheelNotch;
        StepVolume(-kVolumeStep);
    }
    event->accept();
}

// The Up and Down keys step the volume as the wheel does.
void PlayerWindow::RaiseVolume() { StepVolume(kVolumeStep); }
void PlayerWindow::LowerVolume() { StepVolume(-kVolumeStep); }
