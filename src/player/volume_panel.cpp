// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/volume_panel.h"

#include <QStyle>
#include <QToolButton>
#include <QWidget>

#include "platform/system_mixer.h"
#include "player/volume_knob.h"
#include "player/volume_mapping.h"

VolumePanel::VolumePanel(QWidget& window) : QObject(&window) {
    setObjectName("volume_panel_");
    volume_knob_ = new VolumeKnob(&window);
    volume_knob_->setObjectName("volume_knob_");
    volume_knob_->setGeometry(290, 173, 60, 20);
    mute_button_ = new QToolButton(&window);
    mute_button_->setObjectName("mute_button_");
    mute_button_->setCheckable(true);
    mute_button_->setToolTip("Mute");
    mute_button_->setAccessibleName("Mute");
    mute_button_->setIcon(window.style()->standardIcon(QStyle::SP_MediaVolume));
    mute_button_->setGeometry(354, 171, 28, 24);
    mute_button_->setFocusPolicy(Qt::NoFocus);
}

VolumePanel::~VolumePanel() = default;

void VolumePanel::UseMixer(std::function<void(int32_t level)> set_program_level) {
    // Without a mixer (or without a volume or mute control on its line) the
    // control acts on this program's output through `set_program_level`.
    volume_control_ =
        std::make_unique<VolumeControl>(OpenSystemMixer(), std::move(set_program_level));
    mixer_line_ = volume_control_->Line();
    volume_knob_->SetProgramOnly(volume_control_->VolumeIsProgramOnly());
    mute_button_->setToolTip(
        volume_control_->MuteIsProgramOnly() ? "Mute (Wicket only: no system mixer)" : "Mute");
    connect(volume_control_.get(), &VolumeControl::changed, this, &VolumePanel::ReadMixer);
    connect(volume_knob_, &VolumeKnob::knobMoved, this, [this](int32_t, int32_t volume) {
        volume_ = volume;
        WriteMixer();
    });
    // toggled, so that a screen reader's toggle mutes as a click does; the
    // mixer's own reports set muted_ first and change nothing here.
    connect(mute_button_, &QToolButton::toggled, this, [this](bool on) {
        if (on == muted_) return;
        muted_ = on;
        WriteMixer();
    });
}

void VolumePanel::ReadMixer() {
    if (!volume_control_) return;
    const VolumeControl::Reading reading = volume_control_->Read();
    volume_ = reading.volume;
    muted_ = reading.mute;
    mute_button_->setChecked(muted_);
    volume_knob_->PlaceForVolume(volume_);
}

void VolumePanel::Step(int32_t delta) {
    volume_ = SteppedVolume(volume_, delta);
    WriteMixer();
}

// The knob moves when the mixer reports the change.
void VolumePanel::WriteMixer() {
    if (volume_control_) volume_control_->Write(volume_, muted_);
    volume_knob_->DrawVolume();
}
