// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QTimer>
#include <cfenv>

#include "app/application.h"
#include "app/command_line.h"
#include "app/mpris_service.h"
#include "app/single_instance.h"
#include "app/termination_signal.h"
#include "player/player_window.h"
#include "resources/program_icon.h"

int main(int argc, char** argv) {
    // Without TZ, every time conversion (libzip makes one per zip entry) reads
    // /etc/localtime again; naming it once makes the audit several times faster.
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
    // A Wayland client cannot place its own windows, and the player places
    // and snaps its windows; on a Wayland session it runs through XWayland
    // (falling back to Wayland when there is none).
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    // The player repaints a few small rectangles (the meter's rows, a digit)
    // dozens of times a second. Through X shared memory each flush costs a
    // round trip whose completion event wakes Qt's X event thread, about 50
    // wake-ups a second; sending such small images over the socket costs
    // nothing of note. The user's own choice is kept.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // --help and --version answer without a display: a plain core
    // application is enough for them.
    if (AsksOnlyForText(argc, argv)) {
        QCoreApplication text_only(argc, argv);
        return AnswerCommandLine(QCoreApplication::arguments()).value_or(0);
    }
    QApplication app(argc, argv);
    // No display name: on X11 Qt appends it to every window title, and the
    // captions are the windows' own ("Wicket v<version>", "Track List", ...).
    QApplication::setApplicationName("Wicket");
    QApplication::setDesktopFileName("wicket");
    QApplication::setWindowIcon(ProgramIcon());
    if (const std::optional<int> status = AnswerCommandLine(QApplication::arguments())) {
        return *status;
    }

    // Termination requests are caught before the single-instance socket
    // exists: whoever sees the socket may already ask this copy to end, and
    // the request then waits for the windows instead of killing the run.
    TerminationSignal termination;
    SingleInstance instance;
    const QString set_to_load = SetToLoad(QApplication::arguments());
    if (!instance.Acquire(set_to_load)) return 0;

    // No floating-point operation traps during the run.
    std::fenv_t saved_environment;
    std::feholdexcept(&saved_environment);

    InstallFontSubstitutions();
    Program program;
    Windows windows = CreateWindows(program);
    QObject::connect(&instance, &SingleInstance::raiseRequested,
                     [&windows] { RaiseMainWindow(windows.player); });
    QObject::connect(&instance, &SingleInstance::loadRequested, windows.player,
                     [&windows](const QString& set) { LoadRequestedSet(windows.player, set); });
    // A termination request closes the window like its close box; a refused
    // close (while a game loads) is asked again shortly.
    QObject::connect(&termination, &TerminationSignal::requested,
                     [&windows] { CloseWhenPossible(windows.player); });
    // Media keys and the desktop's media controls, when there is a session bus.
    std::unique_ptr<MprisService> mpris = StartMediaControls(program, *windows.player);
    windows.player->show();
    // Once the window is up, as a load from the ROM browser would be.
    if (!set_to_load.isEmpty()) {
        QTimer::singleShot(0, windows.player, [&windows, set_to_load] {
            LoadRequestedSet(windows.player, set_to_load);
        });
    }
    const int exit_code = app.exec();
    mpris.reset();
    delete windows.player;

    std::fesetenv(&saved_environment);
    return exit_code;
}
