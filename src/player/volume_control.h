// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/system_mixer.h"

// The player's volume and mute: the system mixer's wave line where it has
// one, otherwise this program's own output level. Each of the two controls
// falls back on its own: a line without a mute switch still has a working
// Mute, acting on this program alone. With no mixer at all both act on this
// program alone.
class VolumeControl : public QObject {
    Q_OBJECT

public:
    struct Reading {
        int32_t volume = 0;  // 0..65535
        bool mute = false;
    };

    // `set_program_level` receives this program's output level, 0..65535,
    // whenever it changes (0 while muted here).
    VolumeControl(std::unique_ptr<SystemMixer> mixer,
                  std::function<void(int32_t level)> set_program_level);

    int32_t Line() const { return line_; }
    bool VolumeIsProgramOnly() const { return volume_program_only_; }
    bool MuteIsProgramOnly() const { return mute_program_only_; }

    Reading Read() const;
    // Volume on both channels, and the mute state.
    void Write(int32_t volume, bool mute);

signals:
    // Any change of the line, made here or by another program. Changes of
    // the program's own level are reported too, after the event loop turns,
    // as a mixer would.
    void changed();

private:
    std::unique_ptr<SystemMixer> mixer_;
    std::function<void(int32_t)> set_program_level_;
    int32_t line_ = 0;
    bool volume_program_only_ = true;
    bool mute_program_only_ = true;
    int32_t program_volume_ = 65535;
    bool program_mute_ = false;
    int32_t program_level_sent_ = 65535;
};
