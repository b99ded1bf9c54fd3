// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/title_search.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(FindTitleRow, FirstTitleFromTheStartThatBeginsWithTheTextIgnoringCase) {
    const QStringList titles{"Alpha Mission", "beta", "Bravo", "alpine ski", "\xC3\xA9t\xC3\xA9"};
    const auto title = [&titles](int32_t row) { return titles.at(row); };
    struct Case {
        const char* name;
        const char* typed;
        int32_t start;
        bool wrap;
        int32_t row;
    };
    const Case cases[] = {
        {"the start row itself can match", "al", 0, true, 0},
        {"forward from the start", "al", 1, false, 3},
        {"typed upper case", "ALP", 1, false, 3},
        {"title upper case", "br", 0, false, 2},
        {"a longer text narrows", "alpi", 0, false, 3},
        {"without wrap the end stops the search", "be", 2, false, -1},
        {"with wrap it goes on from row 0", "be", 2, true, 1},
        {"wrapping stops before the start row comes again", "zz", 3, true, -1},
        {"a match only inside the title is none", "pha", 0, true, -1},
        {"locale upper-casing of non-ASCII letters", "\xC3\x89T", 0, false, 4},
        {"empty text matches the start row", "", 2, false, 2},
        {"a start past the end counts as row 0", "beta", 9, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.row, FindTitleRow(static_cast<int32_t>(titles.size()), title,
                                      QString::fromUtf8(c.typed), c.start, c.wrap,
                                      QLocale(QLocale::English)));
    }
}

TEST(FindTitleRow, NoRowsNoAnswer) {
    EXPECT_EQ(-1, FindTitleRow(
                      0, [](int32_t) { return QString(); }, "a", 0, true));
}

}  // namespace
