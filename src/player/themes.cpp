// Themes of the player and track list windows.
#include "player/player_window.h"

void TForm1::ApplyTheme() {}
