// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/tab_fields.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitTabFields, EveryTabEndsAFieldAndNothingIsTrimmed) {
    using Fields = std::vector<std::string>;
    struct Case {
        std::string text;
        Fields fields;
    };
    const Case cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\tb", {"a", "b"}},
        {"a\tb\t", {"a", "b", ""}},
        {"\t", {"", ""}},
        {"a\t\tc", {"a", "", "c"}},
        {" a \t b ", {" a ", " b "}},
        {std::string("x\0y\tz", 5), {std::string("x\0y", 3), "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.fields, SplitTabFields(c.text));
    }
}

}  // namespace
