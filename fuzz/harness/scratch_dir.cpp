// SPDX-License-Identifier: GPL-3.0-or-later
#include "scratch_dir.h"

#include <QTemporaryDir>

#include <cstdio>
#include <memory>

// Both statics are made once, on the first call. The QTemporaryDir removes its folder when it is
// destroyed at exit. The added "/" lets callers append a file name directly.
const std::string& ScratchDir() {
    static const QTemporaryDir dir(QDir::tempPath() + "/wicket-fuzz-XXXXXX");
    static const std::string path = dir.path().toStdString() + "/";
    return path;
}

// "wb" truncates any old file. The unique_ptr closes it on the early returns. Empty input skips
// fwrite and leaves an empty file. release() hands the handle to the final fclose, so its result
// is checked and the file is closed only once.
bool WriteScratchFile(const std::string& path, std::string_view bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         std::fclose);
    if (!file) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    return std::fclose(file.release()) == 0;
}
