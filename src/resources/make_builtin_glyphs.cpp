// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: draws the built-in glyph bitmaps into the folder given as its
// argument, for the program's resources.
#include <QDir>
#include <QImage>

#include <cstdio>

#include "resources/digit_strip_art.h"
#include "resources/icon_strip_art.h"
#include "resources/level_strip_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const struct {
        const char* file_name;
        QImage image;
    } bitmaps[] = {
        {"DIGITS3.bmp", DrawDigitStrip()},
        {"LEVEL3.bmp", DrawLevelStrip()},
        {"ICONS3.bmp", DrawIconStrip()},
    };
    for (const auto& bitmap : bitmaps) {
        const QString path = folder.filePath(bitmap.file_name);
        if (!bitmap.image.save(path, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
