// SPDX-License-Identifier: GPL-3.0-or-later
// The 10 ms playback clock of the player window.
#include <QMetaObject>

#include "engine/engine_event_handler.h"
#include "model/engine_api.h"
#include "platform/ticks.h"
#include "player/clock_schedule.h"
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
    bool TakeGainNotice() override { return window_.gain_notice_.Take(); }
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
    const uint32_t now = Ticks::Now();
    clock_grid_.BeginTick(state_, now);
    if (!ticker_with_frames_) {
        const uint32_t steps = TickerStepsAtTick(ticker_catch_up_, ticker_sleep_,
                                                 song_display_->Ticker(), clock_grid_.last_run);
        if (steps > 0) song_display_->StepTicker(settings_.KEEP_SCROLL, steps);
    }
    if (!ClockIdle(state_)) {
        WindowClockHost host(*this, *program_.engine);
        ClockTick(state_, settings_, now, host);
    }
    ScheduleClock();
}

void PlayerWindow::ScheduleClock() {
    if (!clock_running_) return;
    const uint32_t now = Ticks::Now();
    clock_grid_.Settle(state_, now);
    const bool gain_due = state_.Normalizing && gain_notice_.Pending();
    // The meter's frames step a moving title: the clock need not wake for it.
    const std::optional<uint32_t> wait_ms =
        ticker_with_frames_ ? clock_grid_.WaitMs(state_, settings_, now, gain_due)
                            : ticker_sleep_.WaitMs(clock_grid_, song_display_->Ticker(), state_,
                                                   settings_, now, gain_due);
    if (wait_ms)
        clock_timer_.start(static_cast<int>(*wait_ms));
    else
        clock_timer_.stop();
}

void PlayerWindow::StartClock() {
    // The gain changes only as a block is rendered. A block that changed it
    // wakes the clock for its next tick; blocks that did not cost no wake-up.
    EngineApi* engine = program_.engine.get();
    event_handler_->SetBlockNotice([this, engine] {
        if (!gain_notice_.BlockRendered(engine->InfoInt(ARCSND_INFO_NORMALIZE_GAIN, 0))) return;
        QMetaObject::invokeMethod(
            this, [this] { ScheduleClock(); }, Qt::QueuedConnection);
    });
    clock_grid_ = {Ticks::Now(), 0};
    ticker_catch_up_.SteppedThrough(0);
    clock_running_ = true;
    ScheduleClock();
}

void PlayerWindow::StopClock() {
    clock_running_ = false;
    clock_timer_.stop();
}

void PlayerWindow::StepTickerWithFrame() {
    if (ticker_with_frames_ && clock_running_) {
        const uint32_t steps = ticker_catch_up_.TakeStepsThrough(clock_grid_.IndexAt(Ticks::Now()));
        if (steps > 0) song_display_->StepTicker(settings_.KEEP_SCROLL, steps);
    }
    song_display_->PresentTitle();
}

void PlayerWindow::SetTickerWithFrames(bool on) {
    if (on == ticker_with_frames_) return;
    // The catch-up already stands at the clock's last tick or at a restart
    // since; a counting tick the clock slept through is owed to the frames.
    if (on)
        ticker_sleep_.Forget();
    else
        StepTickerWithFrame();  // what the frames owe; then the clock steps it again
    ticker_with_frames_ = on;
    song_display_->PresentTitleWithFrames(on);
    ScheduleClock();
}

void PlayerWindow::TickerRestarted() {
    // The new title moves from the clock's next tick on; with the frames,
    // from the next grid tick to pass.
    ticker_catch_up_.SteppedThrough(ticker_with_frames_ ? clock_grid_.IndexAt(Ticks::Now())
                                                        : clock_grid_.last_run);
}
