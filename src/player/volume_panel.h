// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

#include "player/volume_control.h"

class QToolButton;
class QWidget;
class VolumeKnob;

// The volume knob and the mute button with the mixer behind them: the knob
// and the button set the mixer, and the mixer's own changes (made here or by
// another program) move the knob and the button.
class VolumePanel : public QObject {
    Q_OBJECT

public:
    // Creates the knob and the mute button on `window`'s surface.
    explicit VolumePanel(QWidget& window);
    ~VolumePanel() override;

    // The system mixer, or this program's own level where the mixer lacks a
    // control; `set_program_level` receives that level (0..65535).
    void UseMixer(std::function<void(int32_t level)> set_program_level);
    // Takes the mixer's volume and mute into the knob and the button.
    void ReadMixer();
    // The volume by `delta` (+-2048 for a key or a wheel notch), within 0..65535.
    void Step(int32_t delta);

    int32_t Volume() const { return volume_; }  // 0..65535 once read
    bool Muted() const { return muted_; }
    int32_t MixerLine() const { return mixer_line_; }

private:
    void WriteMixer();

    VolumeKnob* volume_knob_ = nullptr;
    QToolButton* mute_button_ = nullptr;
    std::unique_ptr<VolumeControl> volume_control_;
    int32_t mixer_line_ = 0;
    int32_t volume_ = 100;
    bool muted_ = false;
};
