// The level meter of the player window.
#include "player/player_window.h"

void TForm1::ClearLevelRing() {}
void TForm1::MeterFrame() {}
