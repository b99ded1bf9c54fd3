// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>

#include "app/command_line.h"
#include "platform/private_folder.h"

namespace {
constexpr char kRaiseRequest[] = "raise\n";
constexpr char kLoadWord[] = "load ";
// "load ", a set name of UTF-8 up to four bytes a character, the line end.
constexpr qint64 kMaxRequestBytes = 5 + 4 * kMaxSetNameLength + 1;
constexpr int kConnectTimeoutMs = 1000;
// Long enough for a copy starting at the same moment to listen.
constexpr int kLockWaitMs = 10000;
constexpr char kSocketName[] = "wicket-v" WICKET_VERSION ".socket";
}  // namespace

SingleInstance::SingleInstance(QString socket_path) : socket_path_(std::move(socket_path)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
}

QString SingleInstance::DefaultSocketPath() {
    const QString folder =
        PrivateRuntimeFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), getuid());
    return folder.isEmpty() ? QString() : folder + "/" + kSocketName;
}

QByteArray InstanceRequestLine(const QString& set_to_load) {
    if (set_to_load.isEmpty()) return kRaiseRequest;
    return kLoadWord + set_to_load.toUtf8() + "\n";
}

std::optional<InstanceRequest> ParseInstanceRequest(const QByteArray& line) {
    if (line == kRaiseRequest) return InstanceRequest{};
    if (!line.startsWith(kLoadWord) || !line.endsWith('\n')) return std::nullopt;
    const QByteArray bytes = line.sliced(5, line.size() - 6);
    const QString set_name = QString::fromUtf8(bytes);
    // Bytes that are not UTF-8 would come back changed.
    if (set_name.toUtf8() != bytes || !IsSetNameText(set_name)) return std::nullopt;
    return InstanceRequest{set_name};
}

bool SingleInstance::Acquire(const QString& set_to_load) {
    if (socket_path_.isEmpty()) {
        qWarning("No private folder for the single-instance socket: other copies may start.");
        return true;
    }
    // Two copies starting together decide one after the other: the second
    // finds the first listening, and no live socket is taken for a stale one.
    QLockFile decision_lock(socket_path_ + ".lock");
    decision_lock.tryLock(kLockWaitMs);
    if (AskRunningCopy(set_to_load)) return false;
    if (server_.listen(socket_path_)) return true;
    // Nobody answered: a crashed copy left its socket behind.
    QLocalServer::removeServer(socket_path_);
    return server_.listen(socket_path_);
}

bool SingleInstance::AskRunningCopy(const QString& set_to_load) {
    QLocalSocket socket;
    socket.connectToServer(socket_path_);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    socket.write(InstanceRequestLine(set_to_load));
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::OnNewConnection() {
    while (QLocalSocket* peer = server_.nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            // One request line is read; a peer that sends more without a line
            // end, or anything else, is dropped.
            if (!peer->canReadLine()) {
                if (peer->bytesAvailable() > kMaxRequestBytes) peer->abort();
                return;
            }
            const std::optional<InstanceRequest> request =
                ParseInstanceRequest(peer->readLine(kMaxRequestBytes + 1));
            peer->disconnectFromServer();
            if (!request) return;
            emit raiseRequested();
            if (!request->set_to_load.isEmpty()) emit loadRequested(request->set_to_load);
        });
    }
}
