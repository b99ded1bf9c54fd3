#pragma once

#include <memory>

#include "app/program.h"

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

// The five windows, created in their fixed order by CreateWindows.
struct Windows {
    TForm1* player = nullptr;
    TForm2* track_list = nullptr;
    TForm3* rom_browser = nullptr;
    TForm4* options = nullptr;
    TForm5* rom_info = nullptr;
};

// Creates TForm1..TForm5 in order with CreatingWindows set. The player window
// owns the others; deleting it frees all five.
Windows CreateWindows(Program& program);

// Maps the fonts the windows name to ones a Linux desktop has.
void InstallFontSubstitutions();

// Brings the main window forward, restoring it when minimised.
void RaiseMainWindow(TForm1* player);

// Closes the main window now, or as soon as a running game load allows it.
void CloseWhenPossible(TForm1* player);
