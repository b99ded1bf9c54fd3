// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <zip.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fake_engine.h"
#include "model/engine_api.h"
#include "model/rom_list.h"

namespace audit_fixtures {

inline uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

using ::FakeEngine;
using ::FakeGame;
using ::FakeRom;

// A ROM image as the engine lists it, made from its contents.
inline FakeRom RomOf(std::string name, std::string_view contents) {
    return {std::move(name), Crc32(contents), static_cast<int32_t>(contents.size())};
}

// The catalogue as the start-up builds it from the engine: names only, all missing.
inline GameCatalogue CatalogueOf(const FakeEngine& engine) {
    GameCatalogue catalogue;
    for (size_t i = 0; i < engine.games.size(); ++i) {
        GameRecord set;
        set.Zip = engine.games[i].zip;
        set.Parent = engine.games[i].parent;
        set.Index = static_cast<int32_t>(i);
        catalogue.games.push_back(set);
    }
    return catalogue;
}

// name -> contents; a name ending in '/' is a folder entry.
using ZipContents = std::vector<std::pair<std::string, std::string>>;

// Writes a real zip with libzip; returns false when libzip fails.
inline bool WriteZip(const std::string& path, const ZipContents& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const auto& [name, contents] : entries) {
        if (!name.empty() && name.back() == '/') {
            if (zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_RAW) < 0) {
                zip_discard(archive);
                return false;
            }
            continue;
        }
        // libzip copies nothing here: the buffer must live until zip_close.
        zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Contents of `size` bytes whose CRC-32 is below 2^24, so it prints with
// leading zeros.
inline std::string ContentsWithLeadingZeroCrc() {
    for (uint32_t seed = 0;; ++seed) {
        std::string contents = "rom" + std::to_string(seed);
        if (Crc32(contents) < 0x01000000u) return contents;
    }
}

}  // namespace audit_fixtures
