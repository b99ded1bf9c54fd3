#include "catalogue/rom_info_window.h"

TForm5::TForm5(Program& program, QWidget* owner) : QDialog(owner), program_(program) {
    setObjectName("TForm5");
    setWindowTitle("ROM Information");
    setFixedSize(439, 307);
}
