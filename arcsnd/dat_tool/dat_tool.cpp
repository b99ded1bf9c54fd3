// SPDX-License-Identifier: GPL-3.0-or-later
#include "dat_tool.h"

#include "dat_writer.h"
#include "existing_dats.h"
#include "output_file.h"
#include "pack_scan.h"
#include "rom_folder_setting.h"
#include "titles_table.h"
#include "track_list_writer.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUsage =
    "usage: arcsnd-dat [--app DIR] [--add-rom-folder] [--force] FOLDER...\n"
    "  Reads every zip of game music in the folders and writes into the app folder\n"
    "  dats/<folder>.dat, lists/en/<set>.lst, lists/jp/<set>.lst and lists/jp/titles.txt.\n"
    "  --app DIR          the app folder (default: the folder of arcsnd-dat when it is\n"
    "                     a portable player's, else ~/.local/share/wicket with wicket.ini\n"
    "                     in ~/.config/wicket)\n"
    "  --add-rom-folder   add the folders to the ROM folders of wicket.ini\n"
    "  --force            replace track lists and title lines edited by hand\n";

// A file that is there but cannot be read may hold a person's work.
constexpr const char* kUnreadableKept = "cannot be read, left as it is";

// Progress is worth showing only for folders that take a while.
constexpr size_t kProgressStep = 100;

struct FolderPacks {
    std::string dat_file_name;  // "<folder>.dat"
    std::vector<Pack> packs;
};

// What a run has found and is about to write.
struct RunState {
    StagedWrites files;
    size_t packs = 0;
    size_t songs = 0;
    size_t lists_written = 0;
    bool write_failed = false;
    std::vector<SkipNote> notes;
    std::vector<std::string> rom_folders_added;
    std::set<std::string> dats_staged;  // file names under dats/ ready to be written
};

// A DAT this tool wrote names it as its author; any other is someone else's.
bool IsForeignDat(const fs::path& path) {
    const ExistingFile file = ReadExistingFile(path.string());
    if (!file.content && !file.unreadable) return false;
    return !file.content || file.content->find(std::string("<author>") + kDatAuthor +
                                               "</author>") == std::string::npos;
}

// The DAT of a folder is named after it ("packs" when the folder's name could
// not name a file), with "-2", "-3" ... when a DAT of that name is someone else's.
std::string DatFileNameOf(const fs::path& folder, const fs::path& dats_folder) {
    std::string name = folder.filename().string();
    if (name.empty()) name = folder.parent_path().filename().string();
    if (!IsPlainSetName(name)) name = "packs";
    std::string file_name = name + ".dat";
    for (int n = 2; IsForeignDat(dats_folder / file_name); ++n) {
        file_name = name + "-" + std::to_string(n) + ".dat";
    }
    return file_name;
}

bool EndsWithZip(const std::string& name) {
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".zip";
}

std::vector<fs::path> ZipsIn(const fs::path& folder, std::vector<SkipNote>& notes) {
    std::vector<fs::path> zips;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        notes.push_back({folder.string(), "cannot read the folder (" + error.message() + ")"});
        return zips;
    }
    for (const fs::directory_entry& entry : it) {
        if (EndsWithZip(entry.path().filename().string()) && entry.is_regular_file(error)) {
            zips.push_back(entry.path());
        }
    }
    std::sort(zips.begin(), zips.end());
    return zips;
}

bool WriteOrNote(const std::string& path, std::string_view bytes, RunState& run) {
    std::string error = run.files.Stage(path, bytes);
    if (error.empty()) return true;
    run.notes.push_back({path, std::move(error)});
    run.write_failed = true;
    return false;
}

// A list is replaced only when it is new, still as this tool wrote it, or --force.
void WriteTrackList(const std::string& path, const std::string& text, bool force, RunState& run) {
    const ExistingFile file = ReadExistingFile(path);
    if (file.unreadable) {
        run.notes.push_back({path, kUnreadableKept});
        return;
    }
    const std::optional<std::string>& existing = file.content;
    if (existing && *existing == text) return;
    if (existing && !force && !IsUnchangedToolList(*existing)) {
        run.notes.push_back({path, "edited by hand, kept (--force replaces it)"});
        return;
    }
    if (WriteOrNote(path, text, run)) ++run.lists_written;
}

void WriteJapaneseTitles(const std::string& path, const std::vector<FolderPacks>& folders,
                         bool force, RunState& run) {
    std::vector<TitleLine> titles;
    for (const FolderPacks& folder : folders) {
        for (const Pack& pack : folder.packs) {
            if (!pack.description_japanese.empty()) {
                titles.push_back({pack.set_name, pack.description_japanese});
            }
        }
    }
    if (titles.empty()) return;
    const ExistingFile file = ReadExistingFile(path);
    if (file.unreadable) {
        run.notes.push_back({path, kUnreadableKept});
        return;
    }
    const std::string existing = file.content.value_or("");
    const std::string merged = MergeTitleLines(existing, titles, force);
    if (merged != existing) WriteOrNote(path, merged, run);
}

void AddRomFolders(const std::string& ini_path, const std::vector<fs::path>& folders,
                   RunState& run) {
    const ExistingFile file = ReadExistingFile(ini_path);
    if (file.unreadable) {
        run.notes.push_back({ini_path, kUnreadableKept});
        return;
    }
    const std::string original = file.content.value_or("");
    std::string text = original;
    for (const fs::path& folder : folders) {
        RomFolderEdit edit = AddRomFolder(text, folder.string());
        if (!edit.error.empty()) {
            run.notes.push_back({ini_path, edit.error});
            continue;
        }
        if (edit.changed) run.rom_folders_added.push_back(folder.string());
        text = std::move(edit.text);
    }
    if (text != original) WriteOrNote(ini_path, text, run);
}

void PrintSummary(const RunState& run, const std::vector<FolderPacks>& folders,
                  const fs::path& app_dir, std::ostream& out) {
    const std::vector<SkipNote>& notes = run.notes;
    out << "arcsnd-dat: " << run.packs << " packs, " << run.songs << " songs, written to "
        << app_dir.string() << "\n";
    for (const FolderPacks& folder : folders) {
        // A DAT that could not be written is named among the failures instead.
        if (run.dats_staged.contains(folder.dat_file_name)) {
            out << "  dats/" << folder.dat_file_name << ": " << folder.packs.size() << " packs\n";
        }
    }
    out << "  " << run.lists_written << " track lists written\n";
    if (!run.write_failed) {
        for (const std::string& folder : run.rom_folders_added) {
            out << "  ROM folder added to wicket.ini: " << folder << "\n";
        }
    }
    if (notes.empty()) return;
    out << "Skipped (" << notes.size() << "):\n";
    for (const SkipNote& note : notes) out << "  " << note.where << ": " << note.reason << "\n";
}

}  // namespace

std::optional<DatToolOptions> ParseDatToolArguments(const std::vector<std::string>& arguments,
                                                    const std::string& default_app_dir,
                                                    std::string* error) {
    DatToolOptions options;
    options.app_dir = default_app_dir;
    auto fail = [&](const std::string& reason) -> std::optional<DatToolOptions> {
        if (error)
            *error = reason.empty() ? std::string(kUsage) : reason + "\n" + std::string(kUsage);
        return std::nullopt;
    };
    bool options_end = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options_end || argument.empty() || argument[0] != '-') {
            options.folders.push_back(argument);
        } else if (argument == "--") {
            options_end = true;
        } else if (argument == "--app") {
            if (++i == arguments.size()) return fail("--app needs a folder");
            options.app_dir = arguments[i];
            options.settings_dir.clear();
        } else if (argument == "--add-rom-folder") {
            options.add_rom_folder = true;
        } else if (argument == "--force") {
            options.force = true;
        } else if (argument == "--help" || argument == "-h") {
            return fail("");
        } else {
            return fail("unknown option " + argument);
        }
    }
    if (options.folders.empty()) return fail("no folder given");
    return options;
}

namespace {

struct FolderZips {
    fs::path folder;
    std::vector<fs::path> zips;
};

// The given folders that exist, each with its zips in name order.
std::vector<FolderZips> ListFolders(const std::vector<std::string>& given_folders, RunState& run) {
    std::vector<FolderZips> folders;
    for (const std::string& given : given_folders) {
        std::error_code error;
        fs::path folder = fs::absolute(given, error).lexically_normal();
        if (!fs::is_directory(folder, error)) {
            run.notes.push_back({given, "not a folder"});
            continue;
        }
        // "music/" names the folder "music", not "".
        if (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();
        std::vector<fs::path> zips = ZipsIn(folder, run.notes);
        folders.push_back({std::move(folder), std::move(zips)});
    }
    return folders;
}

// Reads the packs of every folder into the DAT named after it. A pack is left
// out when its name cannot name the player's files, another DAT lists it, or
// a zip of the same name came first.
std::vector<FolderPacks> ReadPacks(const std::vector<FolderZips>& folders,
                                   const std::string& dats_folder, std::ostream& err,
                                   RunState& run) {
    std::vector<FolderPacks> outputs;
    std::map<std::string, size_t> output_by_dat;
    std::vector<std::string> rewritten;
    size_t zip_count = 0;
    std::vector<size_t> output_of_folder;
    for (const FolderZips& folder : folders) {
        const std::string name = DatFileNameOf(folder.folder, dats_folder);
        if (output_by_dat.emplace(name, outputs.size()).second) {
            outputs.push_back({name, {}});
            rewritten.push_back(name);
        }
        output_of_folder.push_back(output_by_dat.at(name));
        zip_count += folder.zips.size();
    }
    const auto elsewhere = SetsListedElsewhere(dats_folder, rewritten, run.notes);

    std::map<std::string, std::string> first_zip_of_set;
    size_t zips_done = 0;
    for (size_t f = 0; f < folders.size(); ++f) {
        const FolderZips& folder = folders[f];
        FolderPacks& output = outputs[output_of_folder[f]];
        for (const fs::path& zip : folder.zips) {
            if (++zips_done % kProgressStep == 0) {
                err << "arcsnd-dat: " << zips_done << " of " << zip_count << " zips read\n";
            }
            const std::string set_name = zip.stem().string();
            if (!IsPlainSetName(set_name)) {
                run.notes.push_back(
                    {zip.string(), "the name is not UTF-8 text the player can use"});
                continue;
            }
            if (const auto listed = elsewhere.find(set_name); listed != elsewhere.end()) {
                run.notes.push_back({zip.string(), "already listed in dats/" + listed->second});
                continue;
            }
            const auto [first, is_new] = first_zip_of_set.emplace(set_name, zip.string());
            if (!is_new) {
                run.notes.push_back(
                    {zip.string(), "a pack of the same name is read from " + first->second});
                continue;
            }
            std::optional<Pack> pack = ScanPack(zip.string(), set_name, run.notes);
            if (!pack) continue;
            ++run.packs;
            run.songs += pack->songs.size();
            output.packs.push_back(std::move(*pack));
        }
    }
    return outputs;
}

void StageDatsAndLists(const std::vector<FolderPacks>& outputs, const fs::path& app_dir, bool force,
                       RunState& run) {
    for (const FolderPacks& output : outputs) {
        if (output.packs.empty()) continue;
        const std::string dat_name = fs::path(output.dat_file_name).stem().string();
        if (WriteOrNote((app_dir / "dats" / output.dat_file_name).string(),
                        FormatLogiqxDat(dat_name, output.packs), run)) {
            run.dats_staged.insert(output.dat_file_name);
        }
        for (const Pack& pack : output.packs) {
            const std::string file_name = pack.set_name + ".lst";
            WriteTrackList((app_dir / "lists" / "en" / file_name).string(),
                           FormatTrackList(pack, ListLanguage::English), force, run);
            WriteTrackList((app_dir / "lists" / "jp" / file_name).string(),
                           FormatTrackList(pack, ListLanguage::Japanese), force, run);
        }
    }
    WriteJapaneseTitles((app_dir / "lists" / "jp" / "titles.txt").string(), outputs, force, run);
}

}  // namespace

int RunDatTool(const DatToolOptions& options, std::ostream& out, std::ostream& err) {
    std::error_code error;
    const fs::path app_dir = fs::absolute(options.app_dir, error).lexically_normal();
    RunState run;
    const std::vector<FolderZips> folders = ListFolders(options.folders, run);
    const std::vector<FolderPacks> outputs =
        ReadPacks(folders, (app_dir / "dats").string(), err, run);
    StageDatsAndLists(outputs, app_dir, options.force, run);
    if (options.add_rom_folder) {
        std::vector<fs::path> rom_folders;
        for (const FolderZips& folder : folders) rom_folders.push_back(folder.folder);
        const fs::path settings_dir =
            options.settings_dir.empty() ? app_dir : fs::absolute(options.settings_dir, error);
        AddRomFolders((settings_dir / "wicket.ini").string(), rom_folders, run);
    }
    for (std::string& failure : run.files.Commit()) {
        run.notes.push_back({app_dir.string(), std::move(failure)});
        run.write_failed = true;
    }
    PrintSummary(run, outputs, app_dir, out);
    return run.write_failed || folders.empty() ? 1 : 0;
}
