// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// Turns SIGTERM, SIGINT and SIGHUP (a session logout, a Ctrl+C in a terminal)
// into a Qt signal on the UI thread, so the program can close as if its window
// had been closed: the engine shut down and the settings saved.
class TerminationSignal : public QObject {
    Q_OBJECT

public:
    TerminationSignal();
    ~TerminationSignal() override;

signals:
    void requested();

private:
    void OnReadable();

    std::unique_ptr<QSocketNotifier> notifier_;
};
