#pragma once

#include <QDialog>

#include "app/program.h"
#include "settings/settings_file.h"

// The ROM browser, shown modally by the player's Load command.
class TForm3 : public QDialog {
    Q_OBJECT

public:
    TForm3(Program& program, QWidget* owner);

    // The browser's bounds, selection and columns as they are now, for the settings file.
    void StoreWindowSettings(SettingsWindowValues& values) const;

private:
    Program& program_;
};
