#pragma once

#include <QDialog>

#include "app/program.h"

// "ROM Information": one set's files with size, CRC-32 and status.
class TForm5 : public QDialog {
    Q_OBJECT

public:
    TForm5(Program& program, QWidget* owner);

private:
    Program& program_;
};
