#include "settings/options_dialog.h"

TForm4::TForm4(Program& program, QWidget* owner) : QDialog(owner), program_(program) {
    setObjectName("TForm4");
    setWindowTitle("Options");
    setFixedSize(434, 415);
}
