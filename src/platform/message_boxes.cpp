// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_boxes.h"

#include <QMessageBox>

namespace MessageBoxes {
namespace {

bool recording = false;
std::vector<Shown> recorded;

QMessageBox::Icon ToQt(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void Show(QWidget* parent, const QString& caption, const QString& text, Icon icon) {
    if (recording) {
        recorded.push_back({caption, text, icon});
        return;
    }
    QMessageBox box(ToQt(icon), caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void RecordForTesting(bool on) { recording = on; }

std::vector<Shown> TakeRecorded() { return std::exchange(recorded, {}); }

}  // namespace MessageBoxes
