// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TitleLine {
    std::string set_name;
    std::string title;
};

// A title table ("set TAB title" lines) with `titles` merged in. Every other
// byte of `existing` is kept. A set without a line gets one at the end; a set
// that has one keeps it (a person may have written it) unless `replace`.
// Lines end like the table's first line, CR LF for a new table.
std::string MergeTitleLines(std::string_view existing, const std::vector<TitleLine>& titles,
                            bool replace);
