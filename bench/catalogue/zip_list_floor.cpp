// SPDX-License-Identifier: GPL-3.0-or-later
// zip_list_floor FOLDER [PASSES]: opens and lists every zip of FOLDER with
// libzip on one thread and prints the zips, entries and milliseconds per pass.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "zip_list_floor.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zip_list_floor FOLDER [PASSES]\n");
        return 2;
    }
    const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        const ZipListFloorCount count = ListEveryZip(argv[1]);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        std::printf("%lld zips, %lld entries, %.1f ms\n", static_cast<long long>(count.zips),
                    static_cast<long long>(count.entries), took.count());
    }
    return 0;
}
