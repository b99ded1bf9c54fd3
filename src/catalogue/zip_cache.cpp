// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/zip_cache.h"

#include <chrono>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "catalogue/rom_audit.h"
#include "platform/atomic_file.h"
#include "platform/folder_watch.h"
#include "platform/zip_directory.h"

namespace {

// The file: the magic text, then the records, then a 64-bit FNV-1a checksum
// of all that precedes it, all numbers little-endian. A file that does not end
// in its checksum was cut short or changed and is not trusted at all.
//   record: u32 path length, path, u64 size, i64 time, u8 flags (1 readable,
//           2 settled),
//           u32 entries, per entry: u32 name length, name, u32 crc, u64 size,
//           u8 folder
// How long before its read a zip must have been written for its time to be
// trusted: more than the coarsest file time step of the usual file systems.
constexpr int64_t kSettleNs = 2'000'000'000;

constexpr std::string_view kMagic = "Wicket zip cache 1\n";

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

class Writer {
public:
    void Bytes(std::string_view bytes) { text_.append(bytes); }
    void Number(uint64_t value, int size) {
        for (int i = 0; i < size; ++i) text_.push_back(static_cast<char>(value >> (8 * i)));
    }
    void Text(std::string_view text) {
        Number(text.size(), 4);
        Bytes(text);
    }
    std::string& Result() { return text_; }

private:
    std::string text_;
};

// Reads what Writer wrote; every read past the end fails, and a failed reader
// stays failed.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return rest_.empty(); }

    uint64_t Number(int size) {
        if (!Take(static_cast<size_t>(size))) return 0;
        uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= uint64_t(static_cast<unsigned char>(taken_[static_cast<size_t>(i)]))
                     << (8 * i);
        return value;
    }
    std::string Text() {
        const uint64_t length = Number(4);
        if (!Take(length)) return {};
        return std::string(taken_);
    }
    // A count of items, each at least `least_bytes` long, that fits in what is left.
    uint64_t Count(size_t least_bytes) {
        const uint64_t count = Number(4);
        if (count > rest_.size() / least_bytes) ok_ = false;
        return ok_ ? count : 0;
    }

private:
    bool Take(uint64_t length) {
        if (!ok_ || length > rest_.size()) {
            ok_ = false;
            return false;
        }
        taken_ = rest_.substr(0, static_cast<size_t>(length));
        rest_.remove_prefix(static_cast<size_t>(length));
        return true;
    }

    std::string_view rest_;
    std::string_view taken_;
    bool ok_ = true;
};

constexpr size_t kLeastEntryBytes = 4 + 4 + 8 + 1;

constexpr std::string_view kZipSuffix = ".zip";

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The set name of a file name "<set>.zip", or nothing for any other name.
std::optional<std::string_view> ZipSetName(std::string_view file_name) {
    if (file_name.size() <= kZipSuffix.size() || !file_name.ends_with(kZipSuffix))
        return std::nullopt;
    return file_name.substr(0, file_name.size() - kZipSuffix.size());
}

}  // namespace

ZipListingCache::ZipListingCache(bool watch_folders)
    : watch_(watch_folders ? std::make_unique<FolderWatch>() : nullptr) {}

ZipListingCache::~ZipListingCache() = default;

void ZipListingCache::Load(const std::string& path) {
    unclaimed_.clear();
    for (uint32_t i = 0; i < slot_count_; ++i) {
        slots_[i].record_dir = -1;
        slots_[i].needs_look = true;
    }
    const std::optional<std::string> file = ReadFileBytes(path);
    if (!file || file->size() < kMagic.size() + 8) return;
    const std::string_view body(file->data(), file->size() - 8);
    Reader checksum(std::string_view(*file).substr(body.size()));
    if (body.substr(0, kMagic.size()) != kMagic || checksum.Number(8) != Fnv1a(body)) return;

    Reader reader(body.substr(kMagic.size()));
    std::unordered_map<std::string, Record> records;
    while (reader.Ok() && !reader.AtEnd()) {
        std::string zip_path = reader.Text();
        Record record;
        record.size_bytes = reader.Number(8);
        record.modified_ns = static_cast<int64_t>(reader.Number(8));
        ZipDirectory directory;
        const uint64_t flags = reader.Number(1);
        directory.ok = (flags & 1) != 0;
        record.settled = (flags & 2) != 0;
        const uint64_t entry_count = reader.Count(kLeastEntryBytes);
        directory.entries.reserve(entry_count);
        for (uint64_t i = 0; i < entry_count && reader.Ok(); ++i) {
            ZipEntry entry;
            entry.name = reader.Text();
            entry.crc32 = static_cast<uint32_t>(reader.Number(4));
            entry.size = reader.Number(8);
            entry.is_folder = reader.Number(1) != 0;
            directory.entries.push_back(std::move(entry));
        }
        record.listing = ZipListing(std::move(directory));
        records.insert_or_assign(std::move(zip_path), std::move(record));
    }
    if (!reader.Ok()) return;
    unclaimed_ = std::move(records);
    judged_.assign(judged_.size(), Judged{});
    ClaimStoredRecords();
}

std::string ZipListingCache::Save(const std::string& path) const {
    Writer writer;
    writer.Bytes(kMagic);
    const auto write = [&writer](const std::string& zip_path, const Record& record) {
        writer.Text(zip_path);
        writer.Number(record.size_bytes, 8);
        writer.Number(static_cast<uint64_t>(record.modified_ns), 8);
        writer.Number((record.listing.Readable() ? 1 : 0) | (record.settled ? 2 : 0), 1);
        const std::vector<ZipEntry>& entries = record.listing.Entries();
        writer.Number(entries.size(), 4);
        for (const ZipEntry& entry : entries) {
            writer.Text(entry.name);
            writer.Number(entry.crc32, 4);
            writer.Number(entry.size, 8);
            writer.Number(entry.is_folder ? 1 : 0, 1);
        }
    };
    for (const auto& [zip_path, record] : unclaimed_) write(zip_path, record);
    for (uint32_t i = 0; i < slot_count_; ++i) {
        const Slot& slot = slots_[i];
        if (slot.record_dir >= 0) write(SlotPath(i, slot.record_dir), slot.record);
    }
    std::string& text = writer.Result();
    const uint64_t checksum = Fnv1a(text);
    for (int i = 0; i < 8; ++i) text.push_back(static_cast<char>(checksum >> (8 * i)));
    return WriteFileAtomically(path, text);
}

size_t ZipListingCache::ZipCount() const {
    size_t count = unclaimed_.size();
    for (uint32_t i = 0; i < slot_count_; ++i) count += slots_[i].record_dir >= 0 ? 1 : 0;
    return count;
}

std::string ZipListingCache::SlotPath(uint32_t index, int32_t dir) const {
    std::string file_name(sets_->ZipSlotName(index));
    file_name += kZipSuffix;
    return JoinPath(dirs_[static_cast<size_t>(dir)], file_name);
}

void ZipListingCache::BeginRun(const std::shared_ptr<const SetRomTable>& sets,
                               const std::vector<std::string>& rom_dirs, bool reuse_stored) {
    ++run_;
    reuse_stored_ = reuse_stored;
    reads_this_run_ = 0;
    looks_this_run_ = 0;
    if (sets != sets_ || rom_dirs != dirs_) {
        Relayout(sets, rom_dirs);
    } else {
        TakeWatchedChanges();
    }
    vouched_ = vouched_ && reuse_stored;
    // Opened afresh each time: a folder may have been replaced since.
    open_dirs_ = std::make_unique<OpenRomDirectories>(dirs_);
}

// The watch's news since the last rescan: the zips named in it are looked at
// again; after a loss, every zip, under a fresh watch.
void ZipListingCache::TakeWatchedChanges() {
    vouched_ = false;
    if (watched_) {
        const FolderWatch::Changes changes = watch_->TakeChanges();
        vouched_ = !changes.lost;
        for (const std::string& name : changes.names) {
            const std::optional<std::string_view> set_name = ZipSetName(name);
            if (!set_name) continue;
            const uint32_t slot = sets_->FindZipSlot(*set_name);
            if (slot == SetRomTable::kNoZipSlot) continue;
            slots_[slot].needs_look = true;
            slots_[slot].written = true;
        }
    }
    if (!vouched_) {
        for (uint32_t i = 0; i < slot_count_; ++i) slots_[i].needs_look = true;
        // In place before the looks of this run, so that it misses nothing after them.
        watched_ = watch_ && watch_->Start(dirs_);
    }
}

// Other sets or other folders: what is known moves to the path index and
// back into the new slots.
void ZipListingCache::Relayout(const std::shared_ptr<const SetRomTable>& sets,
                               const std::vector<std::string>& rom_dirs) {
    for (uint32_t i = 0; i < slot_count_; ++i) {
        Slot& slot = slots_[i];
        if (slot.record_dir >= 0)
            unclaimed_.insert_or_assign(SlotPath(i, slot.record_dir), std::move(slot.record));
    }
    sets_ = sets;
    dirs_ = rom_dirs;
    slot_count_ = sets_ ? sets_->ZipSlotCount() : 0;
    slots_ = std::make_unique<Slot[]>(slot_count_);
    judged_.assign(sets_ ? static_cast<size_t>(sets_->End() - sets_->First()) : 0, Judged{});
    ClaimStoredRecords();
    vouched_ = false;
    watched_ = watch_ && watch_->Start(dirs_);
}

// Matches the records known by path to the slots, once: a record of a zip
// in an earlier folder wins, as the search finds that one first.
void ZipListingCache::ClaimStoredRecords() {
    if (!sets_) return;
    for (auto known = unclaimed_.begin(); known != unclaimed_.end();) {
        const std::string_view path = known->first;
        const size_t slash = path.rfind('/');
        const std::optional<std::string_view> set_name =
            ZipSetName(slash == std::string_view::npos ? path : path.substr(slash + 1));
        const uint32_t index = set_name ? sets_->FindZipSlot(*set_name) : SetRomTable::kNoZipSlot;
        int32_t dir = -1;
        for (size_t i = 0; index != SetRomTable::kNoZipSlot && i < dirs_.size(); ++i) {
            if (SlotPath(index, static_cast<int32_t>(i)) == path) {
                dir = static_cast<int32_t>(i);
                break;
            }
        }
        Slot* slot = dir >= 0 ? &slots_[index] : nullptr;
        if (!slot || (slot->record_dir >= 0 && slot->record_dir < dir)) {
            ++known;
            continue;
        }
        slot->record = std::move(known->second);
        slot->record_dir = dir;
        known = unclaimed_.erase(known);
    }
}

void ZipListingCache::ForgetUnseen() {
    unclaimed_.clear();
    for (uint32_t i = 0; i < slot_count_; ++i) {
        Slot& slot = slots_[i];
        if (slot.looked_run.load() != run_ || slot.dir < 0) {
            slot.record_dir = -1;
            slot.record = Record{};
        }
    }
}

const ZipListing* ZipListingCache::Look(uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.looked_run.load(std::memory_order_acquire) != run_) {
        if (slot.claimed_run.exchange(run_) != run_) {
            LookAtDisk(slot, index);
            slot.looked_run.store(run_, std::memory_order_release);
        } else {
            // Another thread is at it: a clone and its parent judged at once.
            while (slot.looked_run.load(std::memory_order_acquire) != run_)
                std::this_thread::yield();
        }
    }
    return slot.dir >= 0 ? &slot.record.listing : nullptr;
}

void ZipListingCache::LookAtDisk(Slot& slot, uint32_t index) {
    // Nothing happened to it since the last look, as far as the watch can tell.
    if (vouched_ && !slot.needs_look && (slot.dir < 0 || slot.record_dir == slot.dir)) return;
    ++looks_this_run_;
    const bool written = std::exchange(slot.written, false);
    const std::string_view name = sets_->ZipSlotName(index);
    const int64_t read_ns = NowNs();
    if (!reuse_stored_ || written || slot.record_dir < 0) {
        // To be read whatever its size and time: opened as it is found.
        std::optional<OpenRomDirectories::Opened> opened = open_dirs_->OpenSetZip(name);
        if (!opened) {
            Found(slot, nullptr);
            return;
        }
        Found(slot, &opened->probe);
        Store(slot, opened->fd >= 0 ? ReadZipDirectoryOf(opened->fd, opened->info) : ZipDirectory{},
              opened->probe, read_ns);
        return;
    }
    const std::optional<OpenRomDirectories::Probe> found = open_dirs_->ProbeSetZip(name);
    Found(slot, found ? &*found : nullptr);
    if (!found) return;
    const Record& known = slot.record;
    const bool unchanged = slot.record_dir == slot.dir && known.size_bytes == found->size_bytes &&
                           known.modified_ns == found->modified_ns;
    if (unchanged && known.settled) return;

    OpenRomDirectories::Probe read = *found;
    const int handle = open_dirs_->Handle(found->dir);
    if (handle < 0) {
        Store(slot, ReadZipDirectory(SlotPath(index, slot.dir)), read, read_ns);
        return;
    }
    std::string file_name(name);
    file_name += kZipSuffix;
    struct stat opened;
    ZipDirectory directory = ReadZipDirectoryAt(handle, file_name.c_str(), &opened);
    if (S_ISREG(opened.st_mode)) {
        // What was read, should it have changed since the look.
        read.size_bytes = static_cast<uint64_t>(opened.st_size);
        read.modified_ns =
            static_cast<int64_t>(opened.st_mtim.tv_sec) * 1'000'000'000 + opened.st_mtim.tv_nsec;
    }
    Store(slot, std::move(directory), read, read_ns);
}

RomStatus ZipListingCache::Verdict(int32_t game, const SetRoms& roms, const ZipListing* own,
                                   const ZipListing* parent) {
    Judged& judged = judged_[static_cast<size_t>(game - sets_->First())];
    const uint32_t own_version = slots_[roms.zip_slot].version;
    const uint32_t parent_version = roms.clone ? slots_[roms.parent_slot].version : 1;
    if (judged.own_version != own_version || judged.parent_version != parent_version) {
        judged = {own_version, parent_version, AuditListedSet(roms, own, parent)};
    }
    return judged.status;
}

void ZipListingCache::Found(Slot& slot, const OpenRomDirectories::Probe* found) const {
    const int32_t dir = found ? static_cast<int32_t>(found->dir) : -1;
    if (dir != slot.dir) ++slot.version;
    slot.dir = dir;
    slot.needs_look = !watched_ || (found && found->linked);
}

void ZipListingCache::Store(Slot& slot, ZipDirectory directory,
                            const OpenRomDirectories::Probe& read, int64_t read_ns) {
    slot.record.listing = ZipListing(std::move(directory));
    ++slot.version;
    ++reads_this_run_;
    slot.record_dir = static_cast<int32_t>(read.dir);
    slot.record.size_bytes = read.size_bytes;
    slot.record.modified_ns = read.modified_ns;
    slot.record.settled = read.modified_ns < read_ns - kSettleNs;
    if (!slot.record.settled) slot.needs_look = true;
}
