// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtCore/qnamespace.h>

// Window flags of a dialog of fixed size: a title bar with a close button and
// no minimise or maximise buttons, which a window manager would otherwise add.
Qt::WindowFlags FixedDialogFlags();
