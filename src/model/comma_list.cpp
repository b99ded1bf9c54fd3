// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/comma_list.h"

std::vector<std::string> SplitCommaList(std::string_view text) {
    std::vector<std::string> fields;
    if (text.empty()) return fields;

    size_t pos = 0;
    while (true) {
        if (pos < text.size() && text[pos] == '"') {
            std::string field;
            ++pos;
            while (pos < text.size()) {
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;  // the closing quote
                    break;
                }
                field += text[pos++];
            }
            fields.push_back(std::move(field));
            if (pos >= text.size()) return fields;
            const char skipped = text[pos++];
            // A skipped "," at the very end still opens an empty last field.
            if (pos >= text.size()) {
                if (skipped == ',') fields.emplace_back();
                return fields;
            }
            continue;
        }
        const size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) {
            fields.emplace_back(text.substr(pos));
            return fields;
        }
        fields.emplace_back(text.substr(pos, comma - pos));
        pos = comma + 1;
    }
}
