// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <QTemporaryDir>

// A temporary program folder; AppDir() ends in '/' like PlayerState::AppDir.
class TempAppDir {
public:
    std::string AppDir() const { return dir_.path().toStdString() + "/"; }

    // Writes `bytes` to AppDir() + relative, creating the folders on the way.
    void Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = AppDir() + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    void MakeDir(const std::string& relative) const {
        std::filesystem::create_directories(AppDir() + relative);
    }

private:
    QTemporaryDir dir_;
};
