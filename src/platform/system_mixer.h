// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The system's output mixer as the volume control sees it: a list of
// playback lines, each with a volume (0..65535 per channel) and a mute
// switch, and a signal whenever any of its controls changes, also by another
// program. Used on the UI thread only.
class SystemMixer : public QObject {
    Q_OBJECT

public:
    // One line's state; a control the line does not have is empty.
    struct LineState {
        std::optional<int32_t> left;
        std::optional<int32_t> right;
        std::optional<bool> mute;
    };

    // False for the null mixer: there is no mixer at all.
    virtual bool Available() const = 0;
    virtual QStringList LineNames() const = 0;
    // An index out of range reads an empty state.
    virtual LineState Read(int32_t line) const = 0;
    // Sets the line's volume on both channels and its mute switch; controls
    // the line does not have are left alone.
    virtual void Write(int32_t line, int32_t left, int32_t right, bool mute) = 0;

signals:
    void controlChanged();
};

// No mixer: no lines, nothing read, writes ignored.
class NullMixer final : public SystemMixer {
    Q_OBJECT

public:
    bool Available() const override { return false; }
    QStringList LineNames() const override { return {}; }
    LineState Read(int32_t) const override { return {}; }
    void Write(int32_t, int32_t, int32_t, bool) override {}
};

// The line the volume control uses: the first whose name, upper-cased,
// contains "WAV", else line 0.
int32_t WaveLineIndex(const QStringList& names);

// The mixer of the default sound card, or the null mixer when there is none.
std::unique_ptr<SystemMixer> OpenSystemMixer();

// Tests: OpenSystemMixer returns what `factory` makes; an empty function
// restores the system's mixer.
void SetSystemMixerFactoryForTesting(std::function<std::unique_ptr<SystemMixer>()> factory);
