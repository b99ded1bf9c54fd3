// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_flags.h"

Qt::WindowFlags FixedDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}
