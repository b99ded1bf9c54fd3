// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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

    // Set `game`, which must be in [first, end).
    SetRoms Roms(int32_t game) const;
    int32_t First() const { return first_; }
    int32_t End() const { return first_ + static_cast<int32_t>(rows_.size()); }

private:
    struct Row {
        uint32_t zip_begin = 0, parent_begin = 0, names_end = 0;
        uint32_t crcs_begin = 0, crcs_end = 0;
        uint32_t zero_begin = 0, zero_end = 0;
        bool clone = false;
    };
    void AddSet(const GameCatalogue& catalogue, EngineApi& engine, int32_t game);

    int32_t first_ = 0;
    std::vector<Row> rows_;
    std::string names_;
    std::vector<uint32_t> crcs_;
    std::vector<std::pair<size_t, std::string>> zero_crc_names_;
};
