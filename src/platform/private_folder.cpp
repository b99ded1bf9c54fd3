// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/private_folder.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>

bool IsPrivateFolder(const QString& path, uid_t uid) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == uid && (status.st_mode & 077) == 0;
}

QString PrivateRuntimeFolder(const QString& runtime_folder, const QString& temp_folder, uid_t uid) {
    if (QDir::isAbsolutePath(runtime_folder) && IsPrivateFolder(runtime_folder, uid))
        return QDir::cleanPath(runtime_folder);
    if (temp_folder.isEmpty()) return {};
    const QString own = QDir::cleanPath(temp_folder + QStringLiteral("/wicket-%1").arg(uid));
    // mkdir fails on anything already there; the check below decides about that.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own, uid) ? own : QString();
}
