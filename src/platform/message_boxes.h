// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

class QWidget;

// Every message box of the program goes through here, so that tests can
// record them instead of blocking on a modal dialog.
namespace MessageBoxes {

enum class Icon {
    None,
    Information,
    Warning,
    Error,
};

struct Shown {
    QString caption;
    QString text;
    Icon icon = Icon::None;
};

// Shows a modal box with an OK button (or records it while recording).
void Show(QWidget* parent, const QString& caption, const QString& text, Icon icon);

// Tests: while on, boxes are recorded and not shown.
void RecordForTesting(bool on);
std::vector<Shown> TakeRecorded();

}  // namespace MessageBoxes
