// SPDX-License-Identifier: GPL-3.0-or-later
// WAV logging: the engine records what it plays while record is pressed in.

#include "engine/wav_file_name.h"
#include "engine/wav_folder.h"
#include "platform/message_boxes.h"
#include "player/player_window.h"
#include "player/transport_buttons.h"

namespace {

constexpr char kCaption[] = WICKET_CAPTION;
constexpr char kLoggingCaption[] = WICKET_CAPTION " - [Wave Logging]";

}  // namespace

// A click and a screen reader's toggle both change record's state; only a
// state that differs from the logging does anything.
void PlayerWindow::ToggleWavLogging(bool on) {
    if (on == state_.WavLogging) return;
    EngineApi& engine = *program_.engine;
    if (on) {
        // Recording into a folder that cannot take files would look like
        // success and record nothing, so the folder is made ready first.
        const std::string error = PrepareWavFolder(WavFolder(state_.AppDir, settings_.WAV_PATH));
        if (!error.empty()) {
            transport_->ShowRecording(false);
            MessageBoxes::Show(this, "Wicket - Error", QString::fromStdString(error),
                               MessageBoxes::Icon::Error);
            return;
        }
        StopSong();
        engine.SetOption(ARCSND_OPT_WAV_LOGGING, 1);
        state_.WavLogging = true;
        setWindowTitle(kLoggingCaption);
    } else {
        engine.SetOption(ARCSND_OPT_WAV_LOGGING, 0);
        if (state_.Playing) engine.Run(ARCSND_CMD_START_SONG, state_.CurrentSong);
        state_.WavLogging = false;
        StopSong();
        setWindowTitle(kCaption);
    }
}

void PlayerWindow::ReleaseWavLogging() {
    state_.WavLogging = false;
    transport_->ShowRecording(false);
    program_.engine->SetOption(ARCSND_OPT_WAV_LOGGING, 0);
    setWindowTitle(kCaption);
}
