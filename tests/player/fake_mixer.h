// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <vector>

#include "platform/system_mixer.h"

// A mixer with two lines, "Master" and "Wave", that records what is written
// and, like a real one, reports every change once the event loop turns.
class FakeMixer final : public SystemMixer {
public:
    struct Written {
        int32_t line;
        int32_t left;
        int32_t right;
        bool mute;
    };

    QStringList names{"Master", "Wave"};
    std::vector<LineState> lines{{50000, 50000, false}, {30000, 30000, false}};
    std::vector<Written> writes;

    bool Available() const override { return true; }
    QStringList LineNames() const override { return names; }
    LineState Read(int32_t line) const override {
        return line >= 0 && line < static_cast<int32_t>(lines.size()) ? lines[line] : LineState{};
    }
    void Write(int32_t line, int32_t left, int32_t right, bool mute) override {
        writes.push_back({line, left, right, mute});
        if (line < 0 || line >= static_cast<int32_t>(lines.size())) return;
        LineState& state = lines[line];
        if (state.left) {
            state.left = left;
            state.right = right;
        }
        if (state.mute) state.mute = mute;
        QMetaObject::invokeMethod(
            this, [this] { emit controlChanged(); }, Qt::QueuedConnection);
    }

    // Another program changes a line.
    void ChangeFromOutside(int32_t line, int32_t volume, bool mute) {
        lines[line] = {volume, volume, mute};
        emit controlChanged();
    }
};
