#include "catalogue/rom_browser_window.h"

TForm3::TForm3(Program& program, QWidget* owner) : QDialog(owner), program_(program) {
    setObjectName("TForm3");
    setWindowTitle(
        QString::fromStdString("ArcSnd " + program_.engine->InfoStr(ARCSND_TEXT_VERSION, 0)));
    resize(775, 549);
    setMinimumSize(670, 300);
}
