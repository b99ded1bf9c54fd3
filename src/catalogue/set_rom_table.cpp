// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/set_rom_table.h"

#include <algorithm>

namespace {

// A file number travels in the upper half of a 32-bit signed argument, so no
// set can address more files than this; a larger count is an engine fault.
constexpr int32_t kMaxRomFiles = 32767;

// The files most sets have: reserving for them spares the regrowth.
constexpr size_t kUsualRomsPerSet = 8;

}  // namespace

SetRomTable::SetRomTable(const GameCatalogue& catalogue, EngineApi& engine, int32_t first,
                         int32_t end) {
    first_ = std::clamp(first, 0, catalogue.GameCount());
    end = std::clamp(end, first_, catalogue.GameCount());
    const auto count = static_cast<size_t>(end - first_);
    rows_.reserve(count);
    crcs_.reserve(count * kUsualRomsPerSet);
    for (int32_t game = first_; game < end; ++game) AddSet(catalogue, engine, game);
    NumberZips();
}

// After the last set, once names_ no longer moves.
void SetRomTable::NumberZips() {
    slot_of_name_.reserve(rows_.size());
    for (Row& row : rows_) {
        row.zip_slot = ZipSlotOf(row.zip_begin, row.parent_begin);
        if (row.clone) row.parent_slot = ZipSlotOf(row.parent_begin, row.names_end);
    }
}

uint32_t SetRomTable::ZipSlotOf(uint32_t begin, uint32_t end) {
    const std::string_view name = std::string_view(names_).substr(begin, end - begin);
    const auto [known, added] =
        slot_of_name_.try_emplace(name, static_cast<uint32_t>(slot_names_.size()));
    if (added) slot_names_.emplace_back(begin, end);
    return known->second;
}

std::string_view SetRomTable::ZipSlotName(uint32_t slot) const {
    const auto [begin, end] = slot_names_[slot];
    return std::string_view(names_).substr(begin, end - begin);
}

uint32_t SetRomTable::FindZipSlot(std::string_view name) const {
    const auto known = slot_of_name_.find(name);
    return known == slot_of_name_.end() ? kNoZipSlot : known->second;
}

void SetRomTable::AddSet(const GameCatalogue& catalogue, EngineApi& engine, int32_t game) {
    const GameRecord& set = catalogue.games[static_cast<size_t>(game)];
    Row row;
    row.clone = engine.InfoInt(ARCSND_INFO_HAS_PARENT, game) == 1;
    row.zip_begin = static_cast<uint32_t>(names_.size());
    names_ += set.Zip;
    row.parent_begin = static_cast<uint32_t>(names_.size());
    if (row.clone) names_ += set.Parent;
    row.names_end = static_cast<uint32_t>(names_.size());

    const int32_t count = std::clamp(engine.InfoInt(ARCSND_INFO_ROM_COUNT, game), 0, kMaxRomFiles);
    row.crcs_begin = static_cast<uint32_t>(crcs_.size());
    row.zero_begin = static_cast<uint32_t>(zero_crc_names_.size());
    for (int32_t j = 0; j < count; ++j) {
        const int32_t argument = RomImageArgument(j, game);
        const auto crc = static_cast<uint32_t>(engine.InfoInt(ARCSND_INFO_ROM_CRC, argument));
        crcs_.push_back(crc);
        if (crc == 0) {
            zero_crc_names_.emplace_back(static_cast<size_t>(j),
                                         engine.InfoStr(ARCSND_TEXT_ROM_NAME, argument));
        }
    }
    row.crcs_end = static_cast<uint32_t>(crcs_.size());
    row.zero_end = static_cast<uint32_t>(zero_crc_names_.size());
    rows_.push_back(row);
}

SetRoms SetRomTable::Roms(int32_t game) const {
    const Row& row = rows_[static_cast<size_t>(game - first_)];
    const std::string_view names(names_);
    const std::span<const uint32_t> crcs(crcs_);
    const std::span<const std::pair<size_t, std::string>> zero(zero_crc_names_);
    return SetRoms{
        names.substr(row.zip_begin, row.parent_begin - row.zip_begin),
        names.substr(row.parent_begin, row.names_end - row.parent_begin),
        row.clone,
        crcs.subspan(row.crcs_begin, row.crcs_end - row.crcs_begin),
        zero.subspan(row.zero_begin, row.zero_end - row.zero_begin),
        row.zip_slot,
        row.parent_slot,
    };
}
