// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/volume_control.h"

#include "player/volume_mapping.h"

VolumeControl::VolumeControl(std::unique_ptr<SystemMixer> mixer,
                             std::function<void(int32_t level)> set_program_level)
    : mixer_(mixer ? std::move(mixer) : std::make_unique<NullMixer>()),
      set_program_level_(std::move(set_program_level)) {
    // The line is chosen from the mixer's line names, and one read then decides each control on
    // its own: a line that reports no left level leaves the volume to this program, and one that
    // reports no mute switch leaves the mute to it.
    line_ = WaveLineIndex(mixer_->LineNames());
    const SystemMixer::LineState state = mixer_->Read(line_);
    volume_program_only_ = !state.left.has_value();
    mute_program_only_ = !state.mute.has_value();
    connect(mixer_.get(), &SystemMixer::controlChanged, this, &VolumeControl::changed);
}

VolumeControl::Reading VolumeControl::Read() const {
    Reading reading{program_volume_, program_mute_};
    // When both controls belong to this program, the mixer is not read at all.
    if (volume_program_only_ && mute_program_only_) return reading;
    const SystemMixer::LineState state = mixer_->Read(line_);
    // value_or keeps the program's value if a read lacks the control.
    if (!volume_program_only_) reading.volume = state.left.value_or(reading.volume);
    if (!mute_program_only_) reading.mute = state.mute.value_or(reading.mute);
    return reading;
}

void VolumeControl::Write(int32_t volume, bool mute) {
    // A delta of 0 only clamps, so 70000 is written as 65535 and -5 as 0.
    volume = SteppedVolume(volume, 0);
    if (!volume_program_only_ || !mute_program_only_) mixer_->Write(line_, volume, volume, mute);
    if (volume_program_only_) program_volume_ = volume;
    if (mute_program_only_) program_mute_ = mute;

    // A line that carries both controls reports the change itself through controlChanged, so no
    // program level is set and no signal is queued.
    if (!volume_program_only_ && !mute_program_only_) return;

    const bool program_muted = mute_program_only_ && program_mute_;
    // Examples: a program-only mute that is on gives 0; a mixer volume with a program-only mute
    // that is off gives 65535, leaving the loudness to the line; a program-only volume of 30000
    // that is unmuted gives 30000.
    const int32_t level = program_muted ? 0 : (volume_program_only_ ? program_volume_ : kVolumeMax);
    // The level is sent only when it changes. It starts at 65535, matching program_volume_, so a
    // first write at full volume sends nothing.
    if (level != program_level_sent_) {
        program_level_sent_ = level;
        if (set_program_level_) set_program_level_(level);
    }
    // Queued, so that listeners such as ReadMixer run after Write has returned and then read the
    // values already stored.
    QMetaObject::invokeMethod(
        this, [this] { emit changed(); }, Qt::QueuedConnection);
}
