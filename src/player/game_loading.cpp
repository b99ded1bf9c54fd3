// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the game chosen in the ROM browser.
#include <QCoreApplication>
#include <QMetaMethod>

#include "engine/engine_event_handler.h"
#include "model/game_catalogue.h"
#include "platform/message_boxes.h"
#include "player/display_panel.h"
#include "player/player_window.h"
#include "player/transport_buttons.h"
#include "player/transport_decisions.h"

namespace {
constexpr char kPlayerCaption[] = WICKET_CAPTION;
}

void PlayerWindow::ChooseAndLoadGame() {
    // A load runs while the engine loads (events are handled meanwhile), so a
    // second one must not start: Load stays disabled until the end.
    if (!transport_->LoadEnabled()) return;
    const int32_t saved_game = state_.GameIndex;
    state_.GameIndex = -1;
    transport_->SetLoadEnabled(false);
    RunRomBrowser();
    if (state_.GameIndex < 0 || state_.GameIndex >= program_.catalogue.GameCount())
        state_.GameIndex = saved_game;
    else
        LoadChosenGame();
    transport_->SetLoadEnabled(true);
    emit listRepaintRequested();
    if (state_.TrackListShown && state_.ListLoaded) emit listFocusRequested();
}

bool PlayerWindow::LoadSet(const std::string& set_name) {
    const int32_t game = FindSet(program_.catalogue, set_name);
    if (game < 0 || !transport_->LoadEnabled()) return false;
    transport_->SetLoadEnabled(false);
    state_.GameIndex = game;
    LoadChosenGame();
    transport_->SetLoadEnabled(true);
    emit listRepaintRequested();
    return true;
}

void PlayerWindow::RunRomBrowser() {
    if (run_rom_browser_)
        run_rom_browser_();
    else
        emit romBrowserRequested();
}

void PlayerWindow::LoadChosenGame() {
    EngineApi& engine = *program_.engine;
    if (state_.WavLogging) {
        transport_->ShowRecording(false);
        engine.SetOption(ARCSND_OPT_WAV_LOGGING, 0);
        state_.WavLogging = false;
        setWindowTitle(kPlayerCaption);
    }
    state_.CurrentSong = -1;
    state_.ListPosition = -1;
    StopSong();
    SetTransportEnabled(false);

    // A copy: messages are processed below, and the record must stay as chosen.
    const GameRecord game = program_.catalogue.games[static_cast<size_t>(state_.GameIndex)];
    display_panel_->ShowGame(game, settings_.LANGUAGE);

    SetSongLabel(QString(), true);
    state_.ListFixedVolume = -1;
    emit clipWarningCleared();

    TrackListError list_error;
    state_.ListLoaded = Load_List(game.Zip, state_, program_.track_list, &list_error);
    emit listRepaintRequested();
    if (list_error.fault != TrackListFault::None) {
        const QString message = QString::fromStdString(list_error.message);
        const bool list_listens =
            isSignalConnected(QMetaMethod::fromSignal(&PlayerWindow::listErrorRaised));
        if (list_error.fault != TrackListFault::InvalidNumber && list_listens)
            emit listErrorRaised(message);
        else
            MessageBoxes::Show(this, "Wicket : Error", message, MessageBoxes::Icon::Error);
    }

    SetListMode(state_.ListLoaded && settings_.ALWAYS_LIST_MODE);
    engine.SetOption(ARCSND_OPT_VOLUME,
                     state_.ListFixedVolume == -1 ? 100 : state_.ListFixedVolume);
    if (state_.ListFixedVolume != -1 && settings_.USE_FIXEDVOLUME)
        SetNormalize(false);
    else
        SetNormalize(settings_.NORMALIZE);
    display_panel_->SetListModeClickable(state_.ListLoaded);

    state_.PumpEnabled = false;
    ClearLevelRing();

    if (state_.DefaultSong == -1) {
        state_.DefaultSong = engine.InfoInt(ARCSND_INFO_DEFAULT_SONG, state_.GameIndex);
        state_.CurrentSong = state_.DefaultSong;
    } else {
        engine.SetOption(ARCSND_OPT_START_SONG, state_.DefaultSong);
        state_.CurrentSong = state_.DefaultSong;
    }
    if (state_.ListLoaded) {
        // The rows were updated in place: a row of the game before must not
        // stay selected in the new list.
        const int32_t row = FindSongEntry(program_.track_list, state_.CurrentSong);
        emit listRowSelectRequested(row);
        if (row != -1) state_.ListPosition = row;
    }

    QCoreApplication::processEvents();
    ClearCurrentLevels();

    engine.SetOption(ARCSND_OPT_KEEP_NORMALIZE, 0);
    engine.Run(ARCSND_CMD_RESUME, 0);
    state_.Paused = false;
    state_.Loading = true;
    loaded_game_ = state_.GameIndex;
    PublishEngineView();
    engine.Run(ARCSND_CMD_LOAD, state_.GameIndex);
    // Readiness or failure raised on another thread may still be on its way.
    event_handler_->ProcessPendingEvents();
    if (state_.Loading) {
        // The engine reported neither: the load is over all the same, or the
        // window could never be closed again.
        state_.Loading = false;
    }

    if (state_.HighestSong == -1) state_.HighestSong = engine.InfoInt(ARCSND_INFO_HIGHEST_SONG, 0);
    if (!settings_.RESET_NORMALIZE) engine.SetOption(ARCSND_OPT_KEEP_NORMALIZE, 1);
    BufferDigits();
    DrawDigits();
    PublishEngineView();
    emit gameLoadFinished();
}
