// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_columns.h"

#include <algorithm>

#include "model/comma_list.h"

namespace {

// Six comma-separated whole numbers no larger than `max_value`, or nullopt.
std::optional<RomColumnValues> ParseSixWholeNumbers(std::string_view text, int32_t max_value) {
    const std::vector<std::string> fields = SplitCommaList(text);
    if (fields.size() != kRomColumnCount) return std::nullopt;
    RomColumnValues values{};
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        if (field.empty()) return std::nullopt;
        int64_t value = 0;
        for (const char c : field) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
            if (value > max_value) return std::nullopt;
        }
        values[i] = static_cast<int32_t>(value);
    }
    return values;
}

}  // namespace

std::optional<RomColumnValues> ParseColumnWidths(std::string_view text) {
    return ParseSixWholeNumbers(text, kMaxRomColumnWidth);
}

std::optional<RomColumnValues> ParseColumnOrder(std::string_view text) {
    std::optional<RomColumnValues> order = ParseSixWholeNumbers(text, kRomColumnCount - 1);
    if (!order) return std::nullopt;
    RomColumnValues sorted = *order;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != kRomColumnDesignOrder) return std::nullopt;
    return order;
}

std::string JoinColumnValues(const RomColumnValues& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}
