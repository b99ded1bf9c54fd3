#pragma once

#include <QDialog>

#include "app/program.h"

// The "Options" dialog.
class TForm4 : public QDialog {
    Q_OBJECT

public:
    TForm4(Program& program, QWidget* owner);

private:
    Program& program_;
};
