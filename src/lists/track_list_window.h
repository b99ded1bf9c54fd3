#pragma once

#include <QWidget>

#include "app/program.h"

// The "Track List" window.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(Program& program, QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Program& program_;
};
