// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/zip_cache.h"

#include <chrono>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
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

}  // namespace

void ZipListingCache::Load(const std::string& path) {
    records_.clear();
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
        record.listing = std::make_shared<const ZipListing>(std::move(directory));
        records.insert_or_assign(std::move(zip_path), std::move(record));
    }
    if (reader.Ok()) records_ = std::move(records);
}

std::string ZipListingCache::Save(const std::string& path) const {
    Writer writer;
    writer.Bytes(kMagic);
    {
        std::lock_guard lock(mutex_);
        for (const auto& [zip_path, record] : records_) {
            writer.Text(zip_path);
            writer.Number(record.size_bytes, 8);
            writer.Number(static_cast<uint64_t>(record.modified_ns), 8);
            writer.Number((record.listing->Readable() ? 1 : 0) | (record.settled ? 2 : 0), 1);
            const std::vector<ZipEntry>& entries = record.listing->Entries();
            writer.Number(entries.size(), 4);
            for (const ZipEntry& entry : entries) {
                writer.Text(entry.name);
                writer.Number(entry.crc32, 4);
                writer.Number(entry.size, 8);
                writer.Number(entry.is_folder ? 1 : 0, 1);
            }
        }
    }
    std::string& text = writer.Result();
    const uint64_t checksum = Fnv1a(text);
    for (int i = 0; i < 8; ++i) text.push_back(static_cast<char>(checksum >> (8 * i)));
    return WriteFileAtomically(path, text);
}

void ZipListingCache::BeginRun(bool reuse_stored) {
    std::lock_guard lock(mutex_);
    ++run_;
    reuse_stored_ = reuse_stored;
    reads_this_run_ = 0;
}

void ZipListingCache::ForgetUnseen() {
    std::lock_guard lock(mutex_);
    std::erase_if(records_, [this](const auto& item) { return item.second.seen_in_run != run_; });
}

std::shared_ptr<const ZipListing> ZipListingCache::Listing(const FoundZip& zip) {
    {
        std::lock_guard lock(mutex_);
        const auto known = records_.find(zip.path);
        if (known != records_.end()) {
            Record& record = known->second;
            const bool unchanged =
                record.size_bytes == zip.size_bytes && record.modified_ns == zip.modified_ns;
            if (unchanged && (record.seen_in_run == run_ || (reuse_stored_ && record.settled))) {
                record.seen_in_run = run_;
                return record.listing;
            }
        }
    }
    // Read without the lock, so the other threads go on meanwhile; two threads
    // asking for one new zip at once both read it, which costs time only.
    const int64_t read_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    auto listing = std::make_shared<const ZipListing>(ReadZipDirectory(zip.path));
    ++reads_this_run_;
    const bool settled = zip.modified_ns < read_ns - kSettleNs;
    std::lock_guard lock(mutex_);
    records_.insert_or_assign(zip.path,
                              Record{zip.size_bytes, zip.modified_ns, run_, settled, listing});
    return listing;
}
