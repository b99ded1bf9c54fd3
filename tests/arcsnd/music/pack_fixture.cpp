// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack_fixture.h"

#include <zip.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine_copy.h"
#include "vgm_fixture.h"

namespace fs = std::filesystem;

uint32_t Crc32(const Bytes& bytes) {
    return static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), bytes.data(), bytes.size()));
}

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

void WriteZip(const std::string& path, const PackFiles& files) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create " + path);
    for (const auto& [name, bytes] : files) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            throw std::runtime_error("cannot add " + name);
        }
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path);
}

std::string DatText(const std::vector<DatEntry>& games) {
    std::string text =
        "<?xml version=\"1.0\"?>\n<datafile>\n<header><name>Test packs</name></header>\n";
    for (const DatEntry& game : games) {
        text += "<game name=\"" + game.name + "\"";
        if (!game.cloneof.empty()) text += " cloneof=\"" + game.cloneof + "\"";
        text += ">\n<description>" + game.description + "</description>\n";
        text += "<year>1991</year>\n<manufacturer>Testsoft</manufacturer>\n" + game.extra;
        for (const auto& [name, bytes] : game.files) {
            char crc[9];
            std::snprintf(crc, sizeof crc, "%08x", Crc32(bytes));
            text += "<rom name=\"" + name + "\" size=\"" + std::to_string(bytes.size()) +
                    "\" crc=\"" + crc + "\"/>\n";
        }
        text += "</game>\n";
    }
    return text + "</datafile>\n";
}

namespace {

// Never destroyed: the exit handler that removes the folder needs it.
const fs::path& EngineFolder() {
    static const fs::path* const folder = [] {
        auto* made = new fs::path(fs::temp_directory_path() /
                                  ("arcsnd_music_engine_" + std::to_string(getpid())));
        fs::remove_all(*made);
        fs::create_directories(*made / "dats");
        fs::copy_file(fs::path(MUSIC_APP_DIR) / "libarcsnd.so", *made / "libarcsnd.so");
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(EngineFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

}  // namespace

const char* MusicEngineLibraryPath() {
    static const std::string path = (EngineFolder() / "libarcsnd.so").string();
    return path.c_str();
}

std::string DatFolder() { return (EngineFolder() / "dats").string(); }

void ClearDats() {
    fs::remove_all(DatFolder());
    fs::create_directories(DatFolder());
}

void WriteDat(const std::string& file_name, const std::string& text) {
    std::ofstream(DatFolder() + "/" + file_name, std::ios::binary) << text;
}

Bytes ToneVgm(double frequency_hz, int seconds_x10, bool loops) {
    VgmBuilder vgm;
    vgm.Clock(0x0C, VgmBuilder::kSn76489Hz).SnTone(0, frequency_hz, 0).Wait(4410);
    if (loops) vgm.LoopHere();
    vgm.SnTone(0, frequency_hz, 0).Wait(4410 * (seconds_x10 - 1));
    return vgm.Build();
}

double CrossingsPerSecond(const std::vector<int16_t>& frames, size_t first, size_t last,
                          int32_t sample_rate) {
    int32_t crossings = 0;
    for (size_t i = first + 1; i < last && 2 * i < frames.size(); ++i) {
        if (frames[2 * (i - 1)] < 0 && frames[2 * i] >= 0) ++crossings;
    }
    return crossings * static_cast<double>(sample_rate) / static_cast<double>(last - first);
}
