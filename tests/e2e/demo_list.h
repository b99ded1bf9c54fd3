// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// What the tests need to know of a demo track list, read from the file the
// demo tool wrote (not through the program's own loader): the song lines of
// its main section in file order, hidden ones left out.
struct DemoSong {
    int32_t song = -1;
    std::string title;
    int32_t play_time_ms = 0;  // 0 when the line gives none
};

struct DemoList {
    bool found = false;
    bool version_1 = false;  // says "$version=1" aloud
    int32_t default_song = -1;
    std::vector<DemoSong> songs;

    // The song of the song line after (or before) the first one playing `song`;
    // -1 when there is none.
    int32_t SongAfter(int32_t song) const;
    int32_t SongBefore(int32_t song) const;
};

// Reads "<list_folder>/<zip>.lst". Handles the forms the demo lists use:
// "#" numbers, "m:ss" or "s.t" play times.
DemoList ReadDemoList(const QString& list_folder, const QString& zip);
