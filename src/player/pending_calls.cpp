// Calls the transport makes into the song-number display and title line, the
// tray, the volume and the level meter. Each moves to its subject's file when
// that is written; until then it does nothing.
#include "player/player_window.h"

void TForm1::TrayTipUpdate(const QString&) {}
void TForm1::TrayRemove() {}
void TForm1::FormMouseWheelUp() {}
void TForm1::FormMouseWheelDown() {}
void TForm1::ClearCurrentLevels() {}
