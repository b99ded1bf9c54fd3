// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/program_icon.h"

#include "resources/program_icon_art.h"

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : kProgramIconSizes)
        icon.addFile(QStringLiteral(":/icons/wicket-%1.png").arg(size), QSize(size, size));
    return icon;
}
