// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine library these tests load: a copy in a folder of this process's
// own, so that the DATs it reads beside it are this process's, also when
// ctest runs several of these tests at once. Made on the first call and
// removed when the process ends.
const char* MusicEngineLibraryPath();
