// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// Open-addressing tables for the catalogue's set names: one allocation for
// the whole table instead of one node per name, which is most of the cost of
// building a catalogue of 65,536 games with the standard containers.
namespace arcsnd {

namespace name_tables_detail {

inline size_t SlotCountFor(size_t entries) {
    size_t slots = 16;
    while (slots < entries * 2) slots *= 2;  // at most half full
    return slots;
}

inline uint64_t Scramble(uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    return key;
}

}  // namespace name_tables_detail

// A set of numbers.
class NumberSet {
public:
    explicit NumberSet(size_t expected = 0)
        : slots_(name_tables_detail::SlotCountFor(expected), 0) {}

    // False when `key` was there already.
    bool Insert(uint64_t key) {
        if (key == 0) {  // 0 marks a free slot: kept aside
            const bool inserted = !has_zero_;
            has_zero_ = true;
            return inserted;
        }
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        return InsertUnchecked(key);
    }

private:
    bool InsertUnchecked(uint64_t key) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = name_tables_detail::Scramble(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return false;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++size_;
                return true;
            }
        }
    }
    void Grow() {
        std::vector<uint64_t> old(slots_.size() * 2, 0);
        old.swap(slots_);
        size_ = 0;
        for (uint64_t key : old) {
            if (key != 0) InsertUnchecked(key);
        }
    }

    std::vector<uint64_t> slots_;
    size_t size_ = 0;
    bool has_zero_ = false;
};

// Set names to the first index given with each. The texts are not copied:
// they must outlive the table.
class NameIndex {
public:
    static constexpr int32_t kAbsent = -1;

    explicit NameIndex(size_t expected = 0) : slots_(name_tables_detail::SlotCountFor(expected)) {}

    // Keeps the index already given to `name`; false when there was one.
    bool Insert(std::string_view name, int32_t index) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        return InsertUnchecked(name, HashOf(name), index);
    }
    int32_t Find(std::string_view name) const {
        const size_t hash = HashOf(name);
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.index == kAbsent) return kAbsent;
            if (slot.hash == hash && slot.name == name) return slot.index;
        }
    }

private:
    struct Slot {
        std::string_view name;
        size_t hash = 0;
        int32_t index = kAbsent;
    };

    static size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

    bool InsertUnchecked(std::string_view name, size_t hash, int32_t index) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.index == kAbsent) {
                slot = {name, hash, index};
                ++size_;
                return true;
            }
            if (slot.hash == hash && slot.name == name) return false;
        }
    }
    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        size_ = 0;
        for (const Slot& slot : old) {
            if (slot.index != kAbsent) InsertUnchecked(slot.name, slot.hash, slot.index);
        }
    }

    std::vector<Slot> slots_;
    size_t size_ = 0;
};

// Copies of texts that stay where they are, in blocks of 64 KiB: a table of
// views into it needs no allocation per name.
class TextArena {
public:
    std::string_view Keep(std::string_view text) {
        if (text.size() > kBlockBytes - used_) {
            blocks_.push_back(std::make_unique<char[]>(std::max(text.size(), kBlockBytes)));
            used_ = 0;
        }
        char* copy = blocks_.back().get() + used_;
        if (!text.empty()) std::memcpy(copy, text.data(), text.size());
        used_ += text.size();
        return {copy, text.size()};
    }

private:
    static constexpr size_t kBlockBytes = size_t{64} << 10;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = kBlockBytes;  // no block yet
};

}  // namespace arcsnd
