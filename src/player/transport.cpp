// SPDX-License-Identifier: GPL-3.0-or-later
// The transport and the mode switches of the player window.
#include <QCoreApplication>

#include "engine/engine_event_effects.h"
#include "engine/engine_event_handler.h"
#include "platform/message_boxes.h"
#include "platform/ticks.h"
#include "player/display_panel.h"
#include "player/player_menus.h"
#include "player/player_tray.h"
#include "player/player_window.h"
#include "player/transport_buttons.h"
#include "player/transport_decisions.h"

namespace {

TransportPosition PositionOf(const PlayerState& state) {
    return {state.CurrentSong, state.HighestSong, state.ListPosition, state.ListMode,
            state.ListLoaded};
}

}  // namespace

// Carries out the engine events' effects on the transport and read-outs.
class PlayerWindow::TransportEventTarget final : public EngineEventTarget {
public:
    explicit TransportEventTarget(PlayerWindow& player) : player_(player) {}

    void ShowLoadFailure(const std::string& text) override {
        MessageBoxes::Show(&player_, "Wicket - Error", QString::fromStdString(text),
                           MessageBoxes::Icon::Error);
    }
    void MarkPlaying() override { player_.MarkPlaying(); }
    void ShowSongName(int32_t song) override { player_.ShowSongName(song); }
    void SetTransportEnabled(bool enabled) override { player_.SetTransportEnabled(enabled); }
    void NextInList() override { player_.NextInList(); }
    void NextSong() override { player_.PlayNextSong(); }
    void StopSong() override { player_.StopSong(); }
    void ShowWaveClipped() override { player_.ShowWaveClipped(); }
    void ProcessMessages() override { QCoreApplication::processEvents(); }
    EngineView CurrentView() override { return player_.MakeEngineView(); }

private:
    PlayerWindow& player_;
};

std::unique_ptr<EngineEventTarget> PlayerWindow::MakeEventTarget() {
    return std::make_unique<TransportEventTarget>(*this);
}

void PlayerWindow::ResetClock() {
    state_.Playing = false;
    state_.BlinkCounter = 0;
    state_.Elapsed = 0;
    state_.Minutes = "00";
    state_.Seconds = "00";
    state_.StartTick = Ticks::Now();
    BufferDigits();
    DrawDigits();
    ScheduleClock();
}

void PlayerWindow::MarkPlaying() {
    state_.Playing = true;
    state_.StatusGlyph = kGlyphPlaying;
    state_.BlinkCounter = 0;
    BufferDigits();
    DrawDigits();
    ScheduleClock();
    WakeMeter();
}

void PlayerWindow::StartSong(int32_t song) {
    ShowSongName(song);
    // The engine may ask for a WAV name from its own thread as the song starts.
    PublishEngineView();
    program_.engine->Run(ARCSND_CMD_START_SONG, song);
    if (state_.Paused) program_.engine->Run(ARCSND_CMD_RESUME, 0);
    state_.Paused = false;
    state_.Playing = true;
    ResetClock();
    MarkPlaying();
    PublishEngineView();
}

void PlayerWindow::StopSong() {
    EngineApi& engine = *program_.engine;
    if (state_.WavLogging && !state_.Paused && state_.Playing) {
        // Restarting the song with logging off closes the file being written.
        engine.SetOption(ARCSND_OPT_WAV_LOGGING, 0);
        engine.Run(ARCSND_CMD_START_SONG, state_.CurrentSong);
        engine.SetOption(ARCSND_OPT_WAV_LOGGING, 1);
    }
    if (state_.Playing) {
        state_.Paused = true;
        state_.Playing = false;
        ClearLevelRing();
        state_.StatusGlyph = kGlyphStopped;
    }
    tray_->ShowTip("Wicket");
    ResetClock();
    engine.Run(ARCSND_CMD_HALT, 0);
}

void PlayerWindow::NextInList() {
    if (!state_.ListMode) return;
    const std::optional<SongCursor> next = NextSongCursor(PositionOf(state_), program_.track_list);
    if (!next) {
        StopSong();
        return;
    }
    state_.ListPosition = next->list_position;
    state_.CurrentSong = next->song;
    StartSong(state_.CurrentSong);
    emit listRepaintRequested();
}

void PlayerWindow::Play() {
    EngineApi& engine = *program_.engine;
    ShowSongName(state_.CurrentSong);
    if (state_.Paused && state_.Playing) {
        state_.StartTick += Ticks::Since(state_.PauseTick, Ticks::Now());
    } else {
        ResetClock();
        PublishEngineView();
        engine.Run(ARCSND_CMD_START_SONG, state_.CurrentSong);
    }
    engine.Run(ARCSND_CMD_RESUME, 0);
    state_.Paused = false;
    state_.Playing = true;
    MarkPlaying();
    emit listRowShowRequested(state_.ListPosition);
    PublishEngineView();
}

void PlayerWindow::Pause() {
    if (state_.Playing && !state_.Paused) {
        program_.engine->Run(ARCSND_CMD_HALT, 0);
        state_.PauseTick = Ticks::Now();
        state_.BlinkCounter = 0;
        state_.Paused = true;
        state_.StatusGlyph = kGlyphPaused;
        BufferDigits();
        DrawDigits();
        ClearLevelRing();
        ScheduleClock();
    } else if (state_.Playing && state_.Paused) {
        program_.engine->Run(ARCSND_CMD_RESUME, 0);
        state_.StartTick += Ticks::Since(state_.PauseTick, Ticks::Now());
        state_.Paused = false;
        MarkPlaying();
    }
}

void PlayerWindow::Stop() { StopSong(); }

void PlayerWindow::PlayNextSong() {
    const bool list_mode = state_.ListMode;
    const std::optional<SongCursor> next = NextSongCursor(PositionOf(state_), program_.track_list);
    if (!next) return;
    state_.ListPosition = next->list_position;
    state_.CurrentSong = next->song;
    StartSong(state_.CurrentSong);
    if (list_mode) emit listRowShowRequested(state_.ListPosition);
    emit listRepaintRequested();
    if (list_mode) QCoreApplication::processEvents();
}

void PlayerWindow::PlayPreviousSong() {
    const bool list_mode = state_.ListMode;
    const std::optional<SongCursor> previous =
        PreviousSongCursor(PositionOf(state_), program_.track_list);
    if (!previous) return;
    state_.ListPosition = previous->list_position;
    state_.CurrentSong = previous->song;
    StartSong(state_.CurrentSong);
    if (list_mode) emit listRowShowRequested(state_.ListPosition);
    emit listRepaintRequested();
    if (list_mode) QCoreApplication::processEvents();
}

void PlayerWindow::SetTransportEnabled(bool enabled) {
    state_.TransportEnabled = enabled;
    transport_->SetSongButtonsEnabled(enabled);
}

void PlayerWindow::ShowWaveClipped() { emit clipWarningShown(); }

void PlayerWindow::SetNormalize(bool on) {
    state_.Normalizing = on;
    menus_->ShowNormalize(on);
    display_panel_->ShowNormalize(on);
    program_.engine->SetOption(ARCSND_OPT_NORMALIZE, on ? 1 : 0);
    emit gainTextChanged(NormalizeLabelText(on, state_.NormalizationGain, state_.ListFixedVolume));
    // The gain is asked at the next tick, as if a block had changed it.
    gain_notice_.Raise();
    ScheduleClock();
}

void PlayerWindow::SetListMode(bool on) {
    state_.ListMode = on;
    menus_->ShowListMode(state_.ListLoaded, state_.ListLoaded ? on : settings_.ALWAYS_LIST_MODE);
    display_panel_->ShowListMode(on, state_.ListLoaded);
    ScheduleClock();
}

void PlayerWindow::SetAutoMove(bool on) {
    settings_.AUTO_MOVE_ON = on;
    menus_->ShowAutoMove(on);
    display_panel_->ShowAutoMove(on);
    ScheduleClock();
}

void PlayerWindow::SetHexNumber(bool on) {
    settings_.HEXADECIMAL = on;
    menus_->ShowHexNumber(on);
    BufferDigits();
    DrawDigits();
    emit listRepaintRequested();
    QCoreApplication::processEvents();
    if (settings_.LANGUAGE != Language::JP) ShowSongName(state_.CurrentSong);
}

void PlayerWindow::ToggleNormalize() {
    SetNormalize(!state_.Normalizing);
    settings_.NORMALIZE = state_.Normalizing;
}

void PlayerWindow::ToggleListMode() {
    if (!state_.ListLoaded) return;
    SetListMode(!state_.ListMode);
    settings_.ALWAYS_LIST_MODE = state_.ListMode;
}

void PlayerWindow::ToggleAutoMove() { SetAutoMove(!settings_.AUTO_MOVE_ON); }

void PlayerWindow::ToggleHexNumber() { SetHexNumber(!settings_.HEXADECIMAL); }

void PlayerWindow::SetSwitchIconStrip(const QImage& strip) {
    display_panel_->SetIconStrip(strip);
    SetNormalize(state_.Normalizing);
    SetListMode(state_.ListMode);
    SetAutoMove(settings_.AUTO_MOVE_ON);
}

EngineView PlayerWindow::MakeEngineView() const {
    return ::MakeEngineView(state_, settings_, program_.track_list, program_.catalogue,
                            loaded_game_);
}

void PlayerWindow::PublishEngineView() { event_handler_->PublishView(); }
