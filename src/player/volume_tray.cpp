// Volume, mute and the tray.
#include "player/player_window.h"

void TForm1::GoToTray() {}
void TForm1::LeaveTray() {}
void TForm1::ReadMixerVolume() {}
void TForm1::FindMixerLine() {}
