// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: draws the program icon as wicket-<size>.png in each size into
// the folder given as its argument.
#include <QDir>

#include <cstdio>

#include "resources/program_icon_art.h"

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
    for (const int size : kProgramIconSizes) {
        const QString path = folder.filePath(QStringLiteral("wicket-%1.png").arg(size));
        if (!DrawProgramIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
