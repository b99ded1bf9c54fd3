// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <string>
#include <vector>

#include "engine/engine_event_effects.h"
#include "model/player_state.h"

// Records what the event handling asks of the player, in order. A call made
// on a thread other than the UI thread is marked, which no test expects.
class RecordingEventTarget final : public EngineEventTarget {
public:
    explicit RecordingEventTarget(const PlayerState& state) : state_(state) {}

    std::vector<std::string> calls;
    EngineView view;  // what CurrentView gives

    void ShowLoadFailure(const std::string& text) override {
        Record("box [" + text + "]" + (state_.Loading ? " while loading" : ""));
    }
    void MarkPlaying() override { Record("MarkPlaying"); }
    void ShowSongName(int32_t song) override { Record("ShowSongName " + std::to_string(song)); }
    void SetTransportEnabled(bool enabled) override { Record(enabled ? "enable" : "disable"); }
    void NextInList() override { Record("NextInList"); }
    void NextSong() override { Record("NextSong"); }
    void StopSong() override { Record("StopSong"); }
    void ShowWaveClipped() override { Record("WaveClipped"); }
    void ProcessMessages() override { Record("messages"); }
    EngineView CurrentView() override { return view; }

private:
    void Record(const std::string& call) {
        const bool ui = QThread::currentThread() == QCoreApplication::instance()->thread();
        calls.push_back(ui ? call : "off-ui-thread " + call);
    }
    const PlayerState& state_;
};
