// SPDX-License-Identifier: GPL-3.0-or-later
// arcsnd-demo <app_dir>: writes the demo library (ROM zips, track lists, title
// tables, themes) into an app folder. Safe to run again: it replaces its own files.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "catalogue.h"
#include "demo_content.h"
#include "demo_zips.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: arcsnd-demo <app_dir>\n");
        return 2;
    }
    try {
        const auto started = std::chrono::steady_clock::now();
        const std::filesystem::path app_dir = argv[1];
        const std::unique_ptr<arcsnd::Catalogue> catalogue = arcsnd::Catalogue::Demo();
        std::string error = arcsnd::WriteDemoZips(app_dir / "roms", *catalogue);
        if (error.empty()) error = WriteDemoContent(app_dir, arcsnd::DescribeDemoGames(*catalogue));
        if (!error.empty()) {
            std::fprintf(stderr, "arcsnd-demo: %s\n", error.c_str());
            return 1;
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
        std::printf("arcsnd-demo: %d games written to %s in %lld ms\n", catalogue->GameCount(),
                    app_dir.string().c_str(), static_cast<long long>(ms));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arcsnd-demo: %s\n", e.what());
        return 1;
    }
}
