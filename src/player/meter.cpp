// The level meter of the player window.
#include "player/player_window.h"

void TForm1::ClearLevelRing() { program_.level_ring.Clear(); }
void TForm1::MeterFrame() {}
