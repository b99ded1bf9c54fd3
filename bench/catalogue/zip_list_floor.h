// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The floor of a rescan on one core: every zip of a folder opened with libzip
// and its directory listed, one after another, nothing else.
#include <dirent.h>
#include <zip.h>

#include <cstdint>
#include <string>

struct ZipListFloorCount {
    int64_t zips = 0;     // archives opened
    int64_t entries = 0;  // directory entries listed
};

// Calls `read(path)` for every file of `folder` whose name ends in ".zip", in
// directory order.
template <typename ReadZip>
void ForEachZipIn(const std::string& folder, ReadZip read) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* item = readdir(dir)) {
        const std::string name = item->d_name;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".zip") != 0) continue;
        read(folder + "/" + name);
    }
    closedir(dir);
}

inline ZipListFloorCount ListEveryZip(const std::string& folder) {
    ZipListFloorCount count;
    ForEachZipIn(folder, [&count](const std::string& path) {
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
        if (!archive) return;
        ++count.zips;
        const zip_int64_t entries = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < entries; ++i) {
            zip_stat_t stat;
            if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) == 0)
                ++count.entries;
        }
        zip_discard(archive);
    });
    return count;
}
