// The 10 ms playback clock of the player window.
#include "player/player_window.h"

void TForm1::MMTimer2Timer() {}
