// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <QFont>
#include <QTimer>
#include <cstdio>

#include "app/after_first_paint.h"
#include "app/mpris_service.h"
#include "catalogue/rom_browser_window.h"
#include "catalogue/rom_info_window.h"
#include "export/song_exporter.h"
#include "lists/track_list_window.h"
#include "player/digit_compose.h"
#include "player/player_window.h"
#include "player/theme_file.h"
#include "player/window_drag_loop.h"
#include "player/window_manager_moves.h"
#include "settings/options_dialog.h"
#include "voices/voices_window.h"

namespace {

// What accepted options change in the player.
void ConnectOptionsToPlayer(OptionsDialog& options, PlayerWindow& player) {
    QObject::connect(&options, &OptionsDialog::pathsApplied, &player,
                     &PlayerWindow::PublishEngineView);
    QObject::connect(&options, &OptionsDialog::normalizeChosen, &player,
                     &PlayerWindow::SetNormalize);
    QObject::connect(&options, &OptionsDialog::listModeChosen, &player, &PlayerWindow::SetListMode);
    QObject::connect(&options, &OptionsDialog::hexNumberChosen, &player,
                     &PlayerWindow::SetHexNumber);
    QObject::connect(&options, &OptionsDialog::minimizeToTrayTurnedOff, &player,
                     &PlayerWindow::TrayOptionChanged);
    // New play times or fade settings move the clock's next due tick.
    QObject::connect(&options, &QDialog::accepted, &player, &PlayerWindow::ScheduleClock);
}

// What the player shows in the list window.
void ConnectPlayerToTrackList(PlayerWindow& player, TrackListWindow& list) {
    QObject::connect(&player, &PlayerWindow::gainTextChanged, &list,
                     &TrackListWindow::SetStatusText);
    QObject::connect(&player, &PlayerWindow::clipWarningShown, &list,
                     &TrackListWindow::ShowWaveClipped);
    QObject::connect(&player, &PlayerWindow::clipWarningCleared, &list,
                     &TrackListWindow::ClearWaveClipped);
    QObject::connect(&player, &PlayerWindow::listRowShowRequested, &list,
                     &TrackListWindow::MakeVisible);
    QObject::connect(&player, &PlayerWindow::listRowSelectRequested, &list,
                     &TrackListWindow::SelectRow);
    QObject::connect(&player, &PlayerWindow::listRepaintRequested, &list,
                     &TrackListWindow::RefreshRows);
    QObject::connect(&player, &PlayerWindow::listFocusRequested, &list,
                     &TrackListWindow::FocusList);
    QObject::connect(&player, &PlayerWindow::selectedEntryPlayRequested, &list,
                     &TrackListWindow::PlayChosenRow);
    // The context is the list, so this connection ends when the list window is destroyed; each
    // colour role is converted with PlatformColor.
    QObject::connect(&player, &PlayerWindow::trackListColorsChanged, &list,
                     [&list](const TrackListColors& colors) {
                         list.SetFrameColor(PlatformColor(colors.MW_FRAMECOLOR));
                         list.SetListColors(PlatformColor(colors.LW_BGCOLOR),
                                            PlatformColor(colors.LW_FONTCOLOR));
                         list.SetPlayingColor(PlatformColor(colors.LW_PLAYINGCOLOR));
                         list.SetSelColor(PlatformColor(colors.LW_SELCOLOR));
                     });
}

// The player's keys and actions work in the list window too.
void ConnectTrackListToPlayer(TrackListWindow& list, PlayerWindow& player) {
    QObject::connect(&list, &TrackListWindow::loadRequested, &player,
                     &PlayerWindow::ChooseAndLoadGame);
    QObject::connect(&list, &TrackListWindow::playRequested, &player, &PlayerWindow::Play);
    QObject::connect(&list, &TrackListWindow::pauseRequested, &player, &PlayerWindow::Pause);
    QObject::connect(&list, &TrackListWindow::stopRequested, &player, &PlayerWindow::Stop);
    QObject::connect(&list, &TrackListWindow::nextRequested, &player, &PlayerWindow::PlayNextSong);
    QObject::connect(&list, &TrackListWindow::previousRequested, &player,
                     &PlayerWindow::PlayPreviousSong);
    QObject::connect(&list, &TrackListWindow::listModeToggleRequested, &player,
                     &PlayerWindow::ToggleListMode);
    QObject::connect(&list, &TrackListWindow::autoMoveToggleRequested, &player,
                     &PlayerWindow::ToggleAutoMove);
    QObject::connect(&list, &TrackListWindow::closeMainRequested, &player,
                     &PlayerWindow::RequestClose);
    QObject::connect(&list, &TrackListWindow::focusMainRequested, &player,
                     &PlayerWindow::TakeFocus);
    QObject::connect(&list, &TrackListWindow::songStartRequested, &player,
                     &PlayerWindow::StartSong);
    QObject::connect(&list, &TrackListWindow::listModeRequested, &player,
                     &PlayerWindow::SetListMode);
    // The engine's file-name requests read a published copy of the list.
    QObject::connect(&list, &TrackListWindow::listReloaded, &player,
                     &PlayerWindow::PublishEngineView);
}

// "Export songs..." from either window's menu; from the player's, the list's
// selected entry is still offered.
void ConnectSongExport(Program& program, PlayerWindow& player, TrackListWindow& list) {
    // Parented to the player, so the exporter is freed with it.
    auto* exporter = new SongExporter(program, &player);
    QObject::connect(&list, &TrackListWindow::exportRequested, exporter,
                     [exporter, &list](int32_t row) { exporter->ExportSongs(&list, row); });
    QObject::connect(&player, &PlayerWindow::exportRequested, exporter, [exporter, &player, &list] {
        // From the player's menu, the row is whatever the list has selected at that moment.
        exporter->ExportSongs(&player, list.SelectedRow());
    });
    // On shutdown the player tells the exporter to abandon its work.
    QObject::connect(&player, &PlayerWindow::shuttingDown, exporter, &SongExporter::Abandon);
}

// What the player asks of the other windows: showing them, and their places
// for the settings file.
void ConnectPlayerToWindows(PlayerWindow& player, const Windows& windows) {
    TrackListWindow* list = windows.track_list;
    RomBrowserWindow* browser = windows.rom_browser;
    OptionsDialog* options = windows.options;
    // The list is handed to the player before any of the list's signals are connected.
    player.AttachListWindow(list);
    // The list window gets a SnappingSizeGrip as its size grip.
    list->SetSizeGrip(new SnappingSizeGrip(list));
    QObject::connect(&player, &PlayerWindow::trackListShowRequested, list, &QWidget::show);
    QObject::connect(&player, &PlayerWindow::trackListCloseRequested, list, &QWidget::close);
    QObject::connect(&player, &PlayerWindow::trackListHideRequested, list, &QWidget::hide);
    QObject::connect(&player, &PlayerWindow::listErrorRaised, list,
                     &TrackListWindow::ShowListError);
    // exec opens the browser modally.
    QObject::connect(&player, &PlayerWindow::romBrowserRequested, browser, &QDialog::exec);
    // The signal's argument decides whether the options dialog opens modally.
    QObject::connect(&player, &PlayerWindow::optionsRequested, options, [options](bool modal) {
        if (modal)
            options->exec();
        else
            options->show();
    });
    QObject::connect(browser, &RomBrowserWindow::optionsRequested, options, &QDialog::exec);
    QObject::connect(&player, &PlayerWindow::windowPlacesWanted, list,
                     [list, browser](SettingsWindowValues& values) {
                         // Placed by its frame like the player, sized by its own area.
                         values.list_x = list->x();
                         values.list_y = list->y();
                         values.list_w = list->width();
                         values.list_h = list->height();
                         // The browser adds its own window settings to the same values.
                         browser->StoreWindowSettings(values);
                     });
}

}  // namespace

Windows CreateWindows(Program& program) {
    Windows windows;
    // Stays set for the whole of window creation; WindowManagerMoves ignores moves while it is
    // set, and it is cleared just before returning.
    program.CreatingWindows = true;
    // The engine starts in the background; FinishEngineStart near the end completes it or waits
    // for it.
    windows.player = new PlayerWindow(program, PlayerWindow::EngineStart::InBackground);
    // The list window's gain label is written from the state this sets.
    windows.player->SetNormalize(program.settings.NORMALIZE);
    windows.track_list = new TrackListWindow(program, windows.player);
    // The browser's statuses and list wait until the player window (and the
    // list window, when it shows at start) is on screen; opening the browser
    // earlier reads and builds them then.
    windows.rom_browser =
        new RomBrowserWindow(program, windows.player, RomBrowserWindow::ListBuild::OnFirstUse);
    // Copied into a local so the lambda captures the pointer by value and not `windows`, which
    // this function returns by value.
    RomBrowserWindow* rom_browser = windows.rom_browser;
    // The player is the widget that must paint; the list window only counts if it is visible when
    // a paint is checked.
    RunAfterFirstPaint({windows.player, windows.track_list},
                       [rom_browser] { rom_browser->EnsureListBuilt(); });
    windows.options = new OptionsDialog(program, windows.player);
    windows.rom_info = new RomInfoWindow(program, windows.player);
    ConnectPlayerToWindows(*windows.player, windows);
    ConnectPlayerToTrackList(*windows.player, *windows.track_list);
    ConnectTrackListToPlayer(*windows.track_list, *windows.player);
    ConnectOptionsToPlayer(*windows.options, *windows.player);
    // Created after the other windows are connected, with the player as its parent.
    windows.voices = new VoicesWindow(program, windows.player);
    QObject::connect(windows.player, &PlayerWindow::voicesRequested, windows.voices,
                     &VoicesWindow::ShowVoices);
    QObject::connect(windows.player, &PlayerWindow::gameLoadFinished, windows.voices,
                     &VoicesWindow::Refresh);
    TrackListWindow* track_list = windows.track_list;
    ConnectSongExport(program, *windows.player, *track_list);
    // Dragging the list window snaps it to the work area and the other windows.
    track_list->SetMovingHandler([snap = ListWindowSnap(track_list)](QRect& proposed) {
        // The QRect becomes left, top, right, bottom edges: a 300×200 rect at (10,20) becomes
        // {10,20,310,220}.
        const SnapRect snapped =
            snap({proposed.left(), proposed.top(), proposed.left() + proposed.width(),
                  proposed.top() + proposed.height()});
        // Only the position is taken from the snap; the proposed size stays as it is.
        proposed.moveTo(snapped.left, snapped.top);
    });
    // Moves and resizes by the window manager snap once they settle; the
    // list's moves while the player is dragged are the player's.
    PlayerWindow* player = windows.player;
    new WindowManagerMoves(
        track_list,
        [&program, player] { return program.CreatingWindows || player->BeingDragged(); },
        [track_list](const SnapRect& before, const SnapRect& now) {
            const SnapRect snapped = SettledListRect(before, now, WorkAreaFor(now, track_list),
                                                     OtherWindowRects(track_list));
            // For example, if now is {0,0,300,200} and snapped is {5,0,305,210}, then grow is
            // (0,10) and shift is (5,0).
            const QSize grow(snapped.Width() - now.Width(), snapped.Height() - now.Height());
            const QPoint shift(snapped.left - now.left, snapped.top - now.top);
            // The window is resized or moved only when the snap actually changes something.
            if (!grow.isNull()) track_list->resize(track_list->size() + grow);
            if (!shift.isNull()) track_list->move(track_list->pos() + shift);
        });
    // The engine has started meanwhile (or is waited for here). The ROM
    // statuses are read with the browser's list, once the windows are up.
    windows.player->FinishEngineStart();
    // Shown only after the engine start has finished.
    rom_browser->ShowEngineVersion();
    program.CreatingWindows = false;
    return windows;
}

std::unique_ptr<MprisService> StartMediaControls(Program& program, PlayerWindow& player) {
    std::unique_ptr<MprisService> service = MprisService::Start(program);
    // When there is no bus, nothing is connected and the caller gets null.
    if (!service) return nullptr;
    PlayerWindow* window = &player;
    QObject::connect(service.get(), &MprisService::raiseRequested, window,
                     [window] { RaiseMainWindow(window); });
    QObject::connect(service.get(), &MprisService::quitRequested, window,
                     [window] { CloseWhenPossible(window); });
    QObject::connect(service.get(), &MprisService::transportRequested, window,
                     [window](TransportButton button) {
                         switch (button) {
                             // None is ignored.
                             case TransportButton::None:
                                 break;
                             case TransportButton::Play:
                                 window->Play();
                                 break;
                             case TransportButton::Pause:
                                 window->Pause();
                                 break;
                             case TransportButton::Stop:
                                 window->Stop();
                                 break;
                             case TransportButton::Next:
                                 window->PlayNextSong();
                                 break;
                             case TransportButton::Previous:
                                 window->PlayPreviousSong();
                                 break;
                         }
                     });
    return service;
}

void InstallFontSubstitutions() {
    // The substitutes are tried in the order they are listed.
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans"});
    QFont::insertSubstitutions("MS PGothic", {"Noto Sans CJK JP", "DejaVu Sans"});
    QFont::insertSubstitutions("SimSun", {"Noto Sans CJK SC", "DejaVu Sans"});
}

void RaiseMainWindow(PlayerWindow* player) {
    // A minimised window is restored first, so that raising and activating it make it visible.
    if (player->isMinimized()) player->showNormal();
    player->show();
    player->raise();
    player->activateWindow();
}

void LoadRequestedSet(PlayerWindow* player, const QString& set_name) {
    // The name is passed on as UTF-8; LoadSet returns false when the set is unknown or a load is
    // already running.
    if (!player->LoadSet(set_name.toUtf8().toStdString()))
        std::fprintf(stderr,
                     "wicket: ROM set '%s' not loaded: the catalogue has no such set, or "
                     "another game is loading\n",
                     qPrintable(set_name));
}

void CloseWhenPossible(PlayerWindow* player) {
    if (player->close()) return;
    // Tries again every 100 ms until close succeeds. The timer's context is the player, so the
    // retries stop if the player is destroyed.
    QTimer::singleShot(100, player, [player] { CloseWhenPossible(player); });
}
