// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString NativePath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string FailureText(const std::string& path, const QString& reason) {
    return "Cannot write \"" + path + "\": " + reason.toStdString();
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    QSaveFile file(NativePath(path));
    // Never fall back to writing in place: that is what could truncate the file.
    file.setDirectWriteFallback(false);
    // Unbuffered: a buffered save file can lose the error of its final flush
    // inside commit() and keep a cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FailureText(path, file.errorString());
    const char* data = bytes.data();
    auto left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        // A short write is followed by one that says why it stopped.
        const qint64 written = file.write(data, left);
        if (written <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return FailureText(path, reason.isEmpty() ? QString("write failed") : reason);
        }
        data += written;
        left -= written;
    }
    if (!file.commit()) return FailureText(path, file.errorString());
    return {};
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    const QString native = NativePath(path);
    if (QFileInfo(native).isDir()) return std::nullopt;
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return content.toStdString();
}
