// SPDX-License-Identifier: GPL-3.0-or-later
// The 10 ms playback clock of the player window.
#include "model/engine_api.h"
#include "platform/ticks.h"
#include "player/clock_tick.h"
#include "player/player_window.h"
#include "player/song_readout.h"

class PlayerWindow::WindowClockHost final : public ClockHost {
public:
    WindowClockHost(PlayerWindow& window, EngineApi& engine) : window_(window), engine_(engine) {}

    void NextInList() override { window_.NextInList(); }
    void NextSong() override { window_.PlayNextSong(); }
    void RedrawDigits() override { window_.RedrawDigits(); }
    void SetFadeLevel(int32_t level) override { engine_.SetOption(ARCSND_OPT_FADE, level); }
    int32_t NormalizationGain() override { return engine_.InfoInt(ARCSND_INFO_NORMALIZE_GAIN, 0); }
    void ShowGainText(const std::string& text) override {
        const QString gain_text = QString::fromStdString(text);
        window_.ShowGainText(gain_text);
    }

private:
    PlayerWindow& window_;
    EngineApi& engine_;
};

void PlayerWindow::OnClockTick() {
    song_display_->StepTicker(settings_.KEEP_SCROLL);
    if (ClockIdle(state_)) return;
    WindowClockHost host(*this, *program_.engine);
    ClockTick(state_, settings_, Ticks::Now(), host);
}
