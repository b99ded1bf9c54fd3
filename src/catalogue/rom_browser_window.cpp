#include "catalogue/rom_browser_window.h"

TForm3::TForm3(Program& program, QWidget* owner) : QDialog(owner), program_(program) {
    setObjectName("TForm3");
    setWindowTitle(
        QString::fromStdString("ArcSnd " + program_.engine->InfoStr(ARCSND_TEXT_VERSION, 0)));
    resize(775, 549);
    setMinimumSize(670, 300);
}

void TForm3::StoreWindowSettings(SettingsWindowValues& values) const {
    const Settings& settings = program_.settings;
    values.load_x = settings.LOAD_X;
    values.load_y = settings.LOAD_Y;
    values.load_w = settings.LOAD_W;
    values.load_h = settings.LOAD_H;
    values.select = settings.SELECT;
    values.column_widths = settings.RB_COLUMN_WIDTHS;
    values.column_order = settings.RB_COLUMN_ORDER;
}
