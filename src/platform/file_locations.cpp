// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_locations.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

namespace {

constexpr char kSettingsFileName[] = "wicket.ini";

std::string FolderText(const QString& folder) {
    return QFile::encodeName(QDir::cleanPath(QDir(folder).absolutePath())).toStdString() + "/";
}

bool CanWrite(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

// Why `folder` cannot be used for writing, or empty when it can.
std::string PrepareFolder(const std::string& folder) {
    if (!QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(folder))))
        return "The folder " + folder + " cannot be created.";
    if (!CanWrite(folder))
        return "The folder " + folder + " cannot be written: " + std::strerror(errno) + ".";
    return {};
}

}  // namespace

bool IsPortableFolder(const QString& program_folder) {
    const QDir folder(program_folder);
    if (!CanWrite(FolderText(program_folder))) return false;
    return QFileInfo(folder.filePath(kSettingsFileName)).isFile() ||
           QFileInfo::exists(folder.filePath(kPortableMarkerName));
}

FileLocations PortableLocations(const QString& program_folder) {
    FileLocations locations;
    locations.portable = true;
    locations.program_folder = FolderText(program_folder);
    locations.settings_folder = locations.program_folder;
    locations.status_folder = locations.program_folder;
    locations.data_folders = {locations.program_folder};
    locations.default_wav_path = "waves";
    return locations;
}

FileLocations DesktopLocations(const QString& program_folder) {
    FileLocations locations;
    locations.portable = false;
    locations.program_folder = FolderText(program_folder);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    locations.settings_folder = FolderText(config + "/wicket");
    locations.status_folder = FolderText(data + "/wicket");
    locations.data_folders = {locations.status_folder, locations.program_folder};
    locations.default_wav_path =
        QFile::encodeName(QDir::cleanPath(music + "/Wicket")).toStdString();
    return locations;
}

FileLocations LocateFiles(const QString& program_folder) {
    return IsPortableFolder(program_folder) ? PortableLocations(program_folder)
                                            : DesktopLocations(program_folder);
}

std::string PrepareWritableFolders(const FileLocations& locations) {
    std::string message;
    for (const std::string& folder : {locations.settings_folder, locations.status_folder}) {
        const std::string problem = PrepareFolder(folder);
        // Portable: both are the program's folder, named once.
        if (problem.empty() || message.find(problem) != std::string::npos) continue;
        if (!message.empty()) message += "\n";
        message += problem;
    }
    return message;
}

std::string FirstFolderHolding(const std::vector<std::string>& folders,
                               const std::string& relative) {
    if (folders.empty()) return {};
    for (const std::string& folder : folders)
        if (QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(folder + relative))))
            return folder;
    return folders.back();
}
