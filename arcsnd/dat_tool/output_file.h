// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files written whole or not at all, many at once: each goes to a temporary
// file beside its place, all of them reach the disk with one flush, and only
// then does each replace its file by a rename. A crash leaves every file
// either as it was or complete. Temporary files not committed are removed.
class StagedWrites {
public:
    StagedWrites() = default;
    ~StagedWrites();
    StagedWrites(const StagedWrites&) = delete;
    StagedWrites& operator=(const StagedWrites&) = delete;

    // Missing folders are made. Returns an empty text, else a message naming the file.
    std::string Stage(const std::string& path, std::string_view bytes);

    // One message for each file that could not be put in place.
    std::vector<std::string> Commit();

private:
    struct Staged {
        std::string temporary;
        std::string path;
    };
    std::vector<Staged> staged_;
};

struct ExistingFile {
    std::optional<std::string> content;  // nothing when the file is missing or unreadable
    bool unreadable = false;             // something is there that cannot be read as a file
};

ExistingFile ReadExistingFile(const std::string& path);
