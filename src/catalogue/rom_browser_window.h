#pragma once

#include <QDialog>

#include "app/program.h"

// The ROM browser, shown modally by the player's Load command.
class TForm3 : public QDialog {
    Q_OBJECT

public:
    TForm3(Program& program, QWidget* owner);

private:
    Program& program_;
};
