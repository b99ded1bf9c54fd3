// Calls the transport makes into the song-number display and title line, the
// tray, the volume and the level meter. Each moves to its subject's file when
// that is written; until then it does nothing.
#include "player/player_window.h"

void TForm1::ClearCurrentLevels() {
    program_.level_ring.LevelLeft = 0;
    program_.level_ring.LevelRight = 0;
}
