// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/zip_folder_index.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace {

constexpr std::string_view kZipSuffix = ".zip";

// Files one thread looks up between two looks at the shared counter.
constexpr size_t kLookupsPerTake = 64;

// The names FindSetZipFile refuses as a set name.
bool IsSafeSetName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('\\') == std::string_view::npos;
}

bool MayBeRegularFile(unsigned char type) {
    // A link is followed as stat follows it; some file systems tell no type.
    return type == DT_REG || type == DT_LNK || type == DT_UNKNOWN;
}

// The set name in a zip's path: its file name without ".zip".
std::string_view SetNameOf(const FoundZip& zip, size_t name_offset) {
    std::string_view name(zip.path);
    name.remove_prefix(name_offset);
    name.remove_suffix(kZipSuffix.size());
    return name;
}

}  // namespace

ZipFolderIndex::ZipFolderIndex(const std::vector<std::string>& rom_dirs) {
    for (const std::string& dir : rom_dirs) ReadDirectory(dir);
}

ZipFolderIndex::~ZipFolderIndex() = default;

void ZipFolderIndex::ReadDirectory(const std::string& dir) {
    // An empty entry names the working folder, as a bare file name does.
    std::unique_ptr<DIR, DirCloser> listing(::opendir(dir.empty() ? "." : dir.c_str()));
    if (!listing) return;
    while (const dirent* item = ::readdir(listing.get())) {
        const std::string_view file_name(item->d_name);
        if (file_name.size() <= kZipSuffix.size() || !file_name.ends_with(kZipSuffix)) continue;
        if (!MayBeRegularFile(item->d_type)) continue;
        if (!IsSafeSetName(file_name.substr(0, file_name.size() - kZipSuffix.size()))) continue;
        FoundZip zip;
        zip.path = JoinPath(dir, file_name);
        candidates_.push_back({open_dirs_.size(), zip.path.size() - file_name.size(), false});
        zips_.push_back(std::move(zip));
    }
    open_dirs_.push_back(std::move(listing));
}

void ZipFolderIndex::LookUpFiles(const std::function<void(size_t slot, const FoundZip&)>& found) {
    while (true) {
        const size_t first = next_lookup_.fetch_add(kLookupsPerTake);
        if (first >= candidates_.size()) return;
        const size_t end = std::min(first + kLookupsPerTake, candidates_.size());
        for (size_t i = first; i < end; ++i) {
            Candidate& candidate = candidates_[i];
            FoundZip& zip = zips_[i];
            struct stat info;
            const int dir_fd = ::dirfd(open_dirs_[candidate.dir].get());
            if (::fstatat(dir_fd, zip.path.c_str() + candidate.name_offset, &info, 0) != 0 ||
                !S_ISREG(info.st_mode)) {
                continue;
            }
            candidate.regular = true;
            zip.size_bytes = static_cast<uint64_t>(info.st_size);
            zip.modified_ns =
                static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
            if (found) found(i, zip);
        }
    }
}

void ZipFolderIndex::Seal() {
    size_t capacity = 16;
    while (capacity < 2 * zips_.size()) capacity *= 2;
    by_set_name_.assign(capacity, {});
    for (size_t i = 0; i < zips_.size(); ++i) {
        if (!candidates_[i].regular) continue;
        const auto name_offset = static_cast<uint32_t>(candidates_[i].name_offset);
        const std::string_view set_name = SetNameOf(zips_[i], name_offset);
        const uint64_t hash = std::hash<std::string_view>{}(set_name);
        size_t at = hash & (capacity - 1);
        bool taken = false;  // the zip of an earlier directory wins
        for (; by_set_name_[at].zip_plus_one != 0; at = (at + 1) & (capacity - 1)) {
            const NameSlot& slot = by_set_name_[at];
            if (slot.hash == hash &&
                SetNameOf(zips_[slot.zip_plus_one - 1], slot.name_offset) == set_name) {
                taken = true;
                break;
            }
        }
        if (!taken) by_set_name_[at] = {hash, static_cast<uint32_t>(i + 1), name_offset};
    }
    candidates_ = {};
    open_dirs_.clear();
}

const FoundZip* ZipFolderIndex::Find(std::string_view set_name) const {
    if (by_set_name_.empty()) return nullptr;
    const uint64_t hash = std::hash<std::string_view>{}(set_name);
    const size_t mask = by_set_name_.size() - 1;
    for (size_t at = hash & mask; by_set_name_[at].zip_plus_one != 0; at = (at + 1) & mask) {
        const NameSlot& slot = by_set_name_[at];
        const FoundZip& zip = zips_[slot.zip_plus_one - 1];
        if (slot.hash == hash && SetNameOf(zip, slot.name_offset) == set_name) return &zip;
    }
    return nullptr;
}
