#include "app/application.h"

#include <QFont>
#include <QTimer>

#include "catalogue/rom_browser_window.h"
#include "catalogue/rom_info_window.h"
#include "lists/track_list_window.h"
#include "player/player_window.h"
#include "settings/options_dialog.h"

Windows CreateWindows(Program& program) {
    Windows windows;
    program.CreatingWindows = true;
    windows.player = new TForm1(program);
    windows.track_list = new TForm2(program, windows.player);
    windows.rom_browser = new TForm3(program, windows.player);
    windows.options = new TForm4(program, windows.player);
    windows.rom_info = new TForm5(program, windows.player);
    windows.player->SetWindows(windows.track_list, windows.rom_browser, windows.options,
                               windows.rom_info);
    program.CreatingWindows = false;
    return windows;
}

void InstallFontSubstitutions() {
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans"});
    QFont::insertSubstitutions("MS PGothic", {"Noto Sans CJK JP", "DejaVu Sans"});
    QFont::insertSubstitutions("SimSun", {"Noto Sans CJK SC", "DejaVu Sans"});
}

void RaiseMainWindow(TForm1* player) {
    if (player->isMinimized()) player->showNormal();
    player->show();
    player->raise();
    player->activateWindow();
}

void CloseWhenPossible(TForm1* player) {
    if (player->close()) return;
    QTimer::singleShot(100, player, [player] { CloseWhenPossible(player); });
}
