// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack_scan.h"

#include "pack_music.h"
#include "pack_zip.h"
#include "tag_text.h"

namespace {

// A zip of thousands of odd files says the same thing thousands of times.
constexpr size_t kMostNotesPerPack = 20;

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

void KeepNotes(std::vector<SkipNote>& pack_notes, const std::string& zip_label,
               std::vector<SkipNote>& notes) {
    const size_t kept = std::min(pack_notes.size(), kMostNotesPerPack);
    notes.insert(notes.end(), pack_notes.begin(), pack_notes.begin() + static_cast<long>(kept));
    if (pack_notes.size() > kept) {
        notes.push_back({zip_label, std::to_string(pack_notes.size() - kept) +
                                        " more files skipped, for the reasons above"});
    }
}

}  // namespace

bool IsPlainSetName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && IsValidUtf8(name) &&
           !HasControlCharacter(name) && name.find_first_of("/\\") == std::string_view::npos;
}

std::optional<Pack> ScanPack(const std::string& zip_path, const std::string& set_name,
                             std::vector<SkipNote>& notes) {
    std::string error;
    const std::unique_ptr<PackZip> zip = PackZip::Open(zip_path, &error);
    if (!zip) {
        notes.push_back({zip_path, error});
        return std::nullopt;
    }
    const std::string zip_label = set_name + ".zip";
    std::vector<SkipNote> pack_notes;
    Pack pack;
    pack.set_name = set_name;
    for (const PackZip::Entry& entry : zip->Entries()) {
        if (HasControlCharacter(entry.name)) {
            pack_notes.push_back({zip_label + ": " + CleanTagText(entry.name),
                                  "a control character in the name, left out of the DAT"});
            continue;
        }
        if (entry.name_was_converted) {
            pack_notes.push_back({zip_label + ": " + entry.name,
                                  "name not stored as UTF-8, listed as read in code page 437"});
        }
        pack.files.push_back({entry.name, entry.size, entry.crc});
    }
    if (pack.files.empty()) {
        KeepNotes(pack_notes, zip_label, notes);
        notes.push_back({zip_path, "no files in the zip"});
        return std::nullopt;
    }

    PackMusic music = ReadPackMusic(*zip, zip_label, pack_notes);
    KeepNotes(pack_notes, zip_label, notes);
    if (music.songs.empty()) {
        notes.push_back({zip_path, "no playable music in the zip"});
        return std::nullopt;
    }
    pack.songs = std::move(music.songs);
    pack.description = music.description.empty() ? set_name : music.description;
    pack.description_japanese = std::move(music.description_japanese);
    pack.year = std::move(music.year);
    pack.maker = std::move(music.maker);
    pack.system = std::move(music.system);
    pack.hardware = std::move(music.hardware);
    return pack;
}
