// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <optional>

// What a later copy asks of the running one: always to raise its window, and
// to load a set when `set_to_load` is not empty.
struct InstanceRequest {
    QString set_to_load;
};

// The line a later copy sends: "raise\n", or "load <set>\n" in UTF-8.
QByteArray InstanceRequestLine(const QString& set_to_load);

// The request of one line as sent (with its "\n"), or nothing for a line that
// is not one: an unknown word, no line end, or a set that IsSetNameText refuses.
std::optional<InstanceRequest> ParseInstanceRequest(const QByteArray& line);

// One running copy per user. The first start listens on a local socket in a
// folder only the user can open, reachable by that user only; a later start
// connects, asks the first to raise its main window, and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `socket_path` empty: no private folder was found, and every copy runs.
    explicit SingleInstance(QString socket_path = DefaultSocketPath());

    // True when this process is the first instance and now listens. False when
    // another instance answered (and was asked to raise its window, and to
    // load `set_to_load` when that is not empty).
    bool Acquire(const QString& set_to_load = {});

    // The socket in the user's runtime folder (see PrivateRuntimeFolder).
    static QString DefaultSocketPath();

signals:
    void raiseRequested();
    // After raiseRequested, when the later copy named a set (unchecked
    // against the catalogue).
    void loadRequested(const QString& set_name);

private:
    bool AskRunningCopy(const QString& set_to_load);
    void OnNewConnection();

    QString socket_path_;
    QLocalServer server_;
};
