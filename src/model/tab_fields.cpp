// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/tab_fields.h"

std::vector<std::string> SplitTabFields(std::string_view text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, tab - start));
        start = tab + 1;
    }
}
