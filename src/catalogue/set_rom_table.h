// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/engine_api.h"
#include "model/rom_list.h"

// What the batch audit needs of one set, as SetRomTable holds it.
struct SetRoms {
    std::string_view zip;     // the set's zip name, without ".zip"
    std::string_view parent;  // the parent's zip name for a clone, else empty
    bool clone = false;
    std::span<const uint32_t> crcs;  // expected CRC-32 of each ROM file
    // The file number and name of each file whose expected CRC is 0, in file order.
    std::span<const std::pair<size_t, std::string>> zero_crc_names;
    // The zip names numbered: a clone's parent_slot is its parent's own zip_slot.
    uint32_t zip_slot = 0;
    uint32_t parent_slot = 0;  // meaningful for a clone only
};

// The engine's answers for a run of sets, asked once on the thread that may
// query the engine and held in a few flat arrays, so that worker threads can
// judge the sets without the engine and without an allocation per set.
// Immutable once built.
class SetRomTable {
public:
    // Asks the engine about sets [first, end) of the catalogue; numbers out of
    // range are clamped to it.
    SetRomTable(const GameCatalogue& catalogue, EngineApi& engine, int32_t first, int32_t end);
    // Its name index points into its own text.
    SetRomTable(const SetRomTable&) = delete;
    SetRomTable& operator=(const SetRomTable&) = delete;

    // Set `game`, which must be in [first, end).
    SetRoms Roms(int32_t game) const;
    int32_t First() const { return first_; }
    int32_t End() const { return first_ + static_cast<int32_t>(rows_.size()); }

    // Every zip name the sets look at, own or parent's, once each, numbered
    // from 0: a zip cache keeps what it knows of each zip in a flat array.
    uint32_t ZipSlotCount() const { return static_cast<uint32_t>(slot_names_.size()); }
    std::string_view ZipSlotName(uint32_t slot) const;
    // The slot of zip name `name`, or kNoZipSlot.
    static constexpr uint32_t kNoZipSlot = UINT32_MAX;
    uint32_t FindZipSlot(std::string_view name) const;

private:
    struct Row {
        uint32_t zip_begin = 0, parent_begin = 0, names_end = 0;
        uint32_t crcs_begin = 0, crcs_end = 0;
        uint32_t zero_begin = 0, zero_end = 0;
        uint32_t zip_slot = 0, parent_slot = 0;
        bool clone = false;
    };
    void AddSet(const GameCatalogue& catalogue, EngineApi& engine, int32_t game);
    void NumberZips();
    uint32_t ZipSlotOf(uint32_t begin, uint32_t end);

    int32_t first_ = 0;
    std::vector<Row> rows_;
    std::string names_;
    std::vector<uint32_t> crcs_;
    std::vector<std::pair<size_t, std::string>> zero_crc_names_;
    std::vector<std::pair<uint32_t, uint32_t>> slot_names_;        // [begin, end) in names_
    std::unordered_map<std::string_view, uint32_t> slot_of_name_;  // views into names_
};
