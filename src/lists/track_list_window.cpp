#include "lists/track_list_window.h"

#include <QCloseEvent>

TForm2::TForm2(Program& program, QWidget* owner) : QWidget(owner, Qt::Tool), program_(program) {
    setObjectName("TForm2");
    setWindowTitle("Track List");
    const Settings& settings = program_.settings;
    setGeometry(settings.LIST_X, settings.LIST_Y, settings.LIST_W - 2, settings.LIST_H);
}

// LIST mirrors whether the window is shown.
void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    program_.settings.LIST = true;
}

void TForm2::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    program_.settings.LIST = false;
}
