// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/comma_list.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    std::string_view text;
    std::vector<std::string> fields;
};

const SplitCase kSplitCases[] = {
    {"empty text gives no field", "", {}},
    {"one field", "7", {"7"}},
    {"fields at commas", "1,2,3,4,5,6", {"1", "2", "3", "4", "5", "6"}},
    {"trailing comma keeps an empty last field", "a,", {"a", ""}},
    {"a lone comma gives two empty fields", ",", {"", ""}},
    {"empty field between commas", "a,,b", {"a", "", "b"}},
    {"blanks are kept", " 1, 2 ", {" 1", " 2 "}},
    {"quoted field may hold a comma", "\"a,b\",c", {"a,b", "c"}},
    {"doubled quote stands for one", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
    {"empty quoted field", "\"\"", {""}},
    {"quoted field at the end", "a,\"b\"", {"a", "b"}},
    {"quoted field then trailing comma", "\"a\",", {"a", ""}},
    {"any character after the closing quote is skipped", "\"a\";b,c", {"a", "b", "c"}},
    {"only one character is skipped", "\"a\"xy,b", {"a", "y", "b"}},
    {"unterminated quote runs to the end", "\"ab,c", {"ab,c"}},
    {"a quote inside an unquoted field is plain", "a\"b,c", {"a\"b", "c"}},
};

TEST(CommaList, SplitsAsDefined) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fields, SplitCommaList(c.text));
    }
}

}  // namespace
