// Game loading, the transport and the mode switches of the player window.
#include "player/player_window.h"

void TForm1::ResetClock() {}
void TForm1::MarkPlaying() {}
void TForm1::StartSong(int32_t) {}
void TForm1::StopSong() {}
void TForm1::NextInList() {}
void TForm1::SetNormalize(bool on) { state_.Normalizing = on; }
void TForm1::SetListMode(bool on) { state_.ListMode = on; }
void TForm1::SetAutoMove(bool on) { settings_.AUTO_MOVE_ON = on; }
void TForm1::SetHexNumber(bool on) { settings_.HEXADECIMAL = on; }
void TForm1::btnLoadClick() {}
void TForm1::btnPlayClick() {}
void TForm1::btnPauseClick() {}
void TForm1::btnStopClick() { StopSong(); }
void TForm1::btnNextClick() {}
void TForm1::btnPrevClick() {}
