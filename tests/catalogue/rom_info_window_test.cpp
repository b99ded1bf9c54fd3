// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_info_window.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "audit_window_library.h"
#include "catalogue/rom_audit.h"
#include "catalogue/rom_browser_window.h"
#include "catalogue/rom_info_rows.h"
#include "find_widget.h"

using namespace audit_fixtures;

namespace {

QString Hex(uint32_t crc) { return QString("%1").arg(crc, 8, 16, QChar('0')).toUpper(); }

TEST(RomInfoRows, StatusTextGivesTheRowColour) {
    const struct {
        const char* text;
        RomInfoTint tint;
    } cases[] = {
        {"OK", RomInfoTint::ListFont},
        {"OK in parent", RomInfoTint::ListFont},
        {"Not found", RomInfoTint::NotFound},
        {"Not found ", RomInfoTint::Failure},  // only the exact text is grey
        {"Wrong CRC: 0000ABCD", RomInfoTint::Failure},
        {"Wrong CRC: 0000ABCD in parent", RomInfoTint::Failure},
        {"", RomInfoTint::Failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.tint, TintOfStatus(c.text));
    }
}

// par: the parent, with c.bin's contents under another name and e.bin with
// other contents. cl: a clone of par whose own zip holds a.bin (a CRC with
// leading zeros) renamed inside a folder and b.bin with other contents;
// d.bin is nowhere. bad: a set whose zip is not a zip. cl2: a clone whose
// parent badpar has a damaged zip.
class RomInfoWindowTest : public ::testing::Test {
protected:
    static std::vector<FakeGame> Games() {
        return {{.zip = "par", .roms = {RomOf("p.bin", "p")}},
                {.zip = "cl",
                 .parent = "par",
                 .roms = {RomOf("a.bin", kLeadingZeroContents), RomOf("b.bin", "b"),
                          RomOf("c.bin", "c"), RomOf("d.bin", "d"), RomOf("e.bin", "e")},
                 .clone = true},
                {.zip = "bad", .roms = {RomOf("x.bin", "x"), RomOf("y.bin", "y")}},
                {.zip = "badpar", .roms = {RomOf("p.bin", "p")}},
                {.zip = "cl2",
                 .parent = "badpar",
                 .roms = {RomOf("q.bin", "q"), RomOf("p.bin", "p")},
                 .clone = true}};
    }

    void SetUp() override {
        library_.WriteZip("par.zip", {{"p.bin", "p"}, {"c_other.bin", "c"}, {"e.bin", "not e"}});
        library_.WriteZip("cl.zip",
                          {{"sub/", ""}, {"sub/a2.bin", kLeadingZeroContents}, {"b.bin", "bad"}});
        WriteBytes(library_.RomPath("bad.zip"), "PK\3\4 cut short");
        WriteBytes(library_.RomPath("badpar.zip"), "not a zip");
        library_.WriteZip("cl2.zip", {{"q.bin", "q"}});
    }

    RomInfoWindow* CreateShown() {
        auto* form = new RomInfoWindow(library_.program, &library_.owner);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }

    static QString Text(QWidget& form, const char* name) {
        if (auto* field = form.findChild<QLineEdit*>(name)) return field->text();
        return Find<QLabel>(form, name)->text();
    }

    // Every row as a screen reader reads it: name, size, CRC, status.
    static std::vector<std::vector<QString>> Rows(QWidget& form) {
        QCoreApplication::processEvents();  // the list lays out its new rows
        QAccessibleInterface* list =
            QAccessible::queryAccessibleInterface(Find<QTreeWidget>(form, "rom_file_table_"));
        QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
        if (!table) return {{"(no table)"}};
        std::vector<std::vector<QString>> rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            std::vector<QString> cells;
            for (int column = 0; column < table->columnCount(); ++column) {
                QAccessibleInterface* cell = table->cellAt(row, column);
                cells.push_back(cell ? cell->text(QAccessible::Name) : "(no cell)");
            }
            rows.push_back(cells);
        }
        return rows;
    }

    static inline const std::string kLeadingZeroContents = ContentsWithLeadingZeroCrc();
    AuditProgram library_{Games()};
};

// The colour a cell's text is drawn in: its pixel farthest from the cell's
// background, which shows in the margin at the cell's right end.
struct CellColours {
    QColor background;
    QColor ink;
};

CellColours ColoursOf(QTreeWidget& list, int row, int column) {
    const QImage image = list.viewport()->grab().toImage();
    const QRect cell = list.visualRect(list.model()->index(row, column));
    CellColours colours;
    colours.background = image.pixelColor(cell.right() - 2, cell.center().y());
    int farthest = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - colours.background.red()) +
                                 std::abs(pixel.green() - colours.background.green()) +
                                 std::abs(pixel.blue() - colours.background.blue());
            if (distance > farthest) {
                farthest = distance;
                colours.ink = pixel;
            }
        }
    }
    return colours;
}

::testing::AssertionResult Near(const QColor& expected, const QColor& actual) {
    const int tolerance = 48;
    if (std::abs(expected.red() - actual.red()) <= tolerance &&
        std::abs(expected.green() - actual.green()) <= tolerance &&
        std::abs(expected.blue() - actual.blue()) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected near " << expected.name().toStdString()
                                         << ", got " << actual.name().toStdString();
}

TEST_F(RomInfoWindowTest, ListsEveryFileWithItsResultInItsColour) {
    RomInfoWindow* form = CreateShown();
    form->AuditSetDetailed(1);

    EXPECT_EQ(1, form->AuditedGame());
    EXPECT_EQ(QString("cl"), Text(*form, "set_name_label_"));
    EXPECT_EQ(QString("par"), Text(*form, "parent_name_label_"));
    EXPECT_EQ(QString::fromStdString(library_.RomPath("cl.zip")),
              Text(*form, "main_zip_path_edit_"));
    EXPECT_EQ(QString::fromStdString(library_.RomPath("par.zip")),
              Text(*form, "parent_zip_path_edit_"));
    EXPECT_EQ(QString(), Text(*form, "warning_label_"));
    const QString size_a = QString::number(kLeadingZeroContents.size());
    const QString crc_a = Hex(Crc32(kLeadingZeroContents));
    ASSERT_TRUE(crc_a.startsWith("00"));
    const std::vector<std::vector<QString>> expected{
        {"a.bin", size_a, crc_a, "OK"},
        {"b.bin", "1", Hex(Crc32("b")), "Wrong CRC: " + Hex(Crc32("bad"))},
        {"c.bin", "1", Hex(Crc32("c")), "OK in parent"},
        {"d.bin", "1", Hex(Crc32("d")), "Not found"},
        {"e.bin", "1", Hex(Crc32("e")), "Wrong CRC: " + Hex(Crc32("not e")) + " in parent"},
    };
    EXPECT_EQ(expected, Rows(*form));
    EXPECT_EQ(RomStatus::Problem, library_.program.catalogue.games[1].Status);

    auto* list = Find<QTreeWidget>(*form, "rom_file_table_");
    list->clearSelection();
    list->setCurrentItem(nullptr);
    const QColor text = list->palette().color(QPalette::Text);
    const QColor grey(160, 160, 160);
    const QColor red(255, 0, 0);
    const QColor row_ink[] = {text, red, text, grey, red};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        for (int column : {0, 3}) {
            SCOPED_TRACE(column);
            EXPECT_TRUE(Near(row_ink[row], ColoursOf(*list, row, column).ink));
        }
    }

    // A selected row: highlighted while the list has the focus, else on the
    // inactive border colour in its own text colour.
    list->setCurrentItem(list->topLevelItem(3));
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    // The style's focus mark tints the highlight a little.
    EXPECT_TRUE(Near(list->palette().color(QPalette::Active, QPalette::Highlight),
                     ColoursOf(*list, 3, 1).background));
    Find<QPushButton>(*form, "ok_button_")->setFocus();
    const CellColours unfocused = ColoursOf(*list, 3, 1);
    EXPECT_EQ(list->palette().color(QPalette::Inactive, QPalette::Button), unfocused.background);
    EXPECT_TRUE(Near(grey, unfocused.ink));
}

TEST_F(RomInfoWindowTest, AnUnreadableZipShowsTheRedWarningLineAndItsFilesAsNotFound) {
    struct Case {
        int32_t game;
        const char* warning;
        const char* parent_name;
        std::string parent_path;
        std::vector<QString> statuses;
    };
    const Case cases[] = {
        {2, "bad.zip may be corrupted!!", "None", "", {"Not found", "Not found"}},
        {4,
         "badpar.zip may be corrupted!!",
         "badpar",
         library_.RomPath("badpar.zip"),
         {"OK", "Not found"}},
    };
    RomInfoWindow* form = CreateShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        form->AuditSetDetailed(c.game);
        EXPECT_EQ(QString(c.warning), Text(*form, "warning_label_"));
        EXPECT_EQ(QString(c.parent_name), Text(*form, "parent_name_label_"));
        EXPECT_EQ(QString::fromStdString(c.parent_path), Text(*form, "parent_zip_path_edit_"));
        std::vector<QString> statuses;
        for (const std::vector<QString>& row : Rows(*form)) statuses.push_back(row.back());
        EXPECT_EQ(c.statuses, statuses);
        EXPECT_EQ(RomStatus::Problem, library_.program.catalogue.games[c.game].Status);
    }
    // The warning is drawn in red.
    auto* warning = Find<QLabel>(*form, "warning_label_");
    const QImage image = warning->grab().toImage();
    bool red = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            red |= static_cast<bool>(Near(QColor(255, 0, 0), image.pixelColor(x, y)));
        }
    }
    EXPECT_TRUE(red);
}

TEST_F(RomInfoWindowTest, RescanAuditsTheSameSetAgainAndOkCloses) {
    RomInfoWindow* form = CreateShown();
    library_.WriteZip("bad.zip", {{"x.bin", "x"}, {"y.bin", "y"}});
    form->AuditSetDetailed(2);
    ASSERT_EQ(RomStatus::OK, library_.program.catalogue.games[2].Status);
    ASSERT_EQ(1, library_.program.catalogue.AvailableCount);

    // The zip goes away; "&Rescan" audits game 2 again.
    std::filesystem::remove(library_.RomPath("bad.zip"));
    QTest::mouseClick(Find<QPushButton>(*form, "rescan_button_"), Qt::LeftButton);
    EXPECT_EQ(QString("Not found"), Text(*form, "main_zip_path_edit_"));
    EXPECT_EQ((std::vector<std::vector<QString>>{{"x.bin", "1", Hex(Crc32("x")), "Not found"},
                                                 {"y.bin", "1", Hex(Crc32("y")), "Not found"}}),
              Rows(*form));
    EXPECT_EQ(RomStatus::Missing, library_.program.catalogue.games[2].Status);
    EXPECT_EQ(0, library_.program.catalogue.AvailableCount);

    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
}

// A window manager offers only what the window's flags ask for.
TEST_F(RomInfoWindowTest, TheFixedSizeWindowOffersNoMinimiseOrMaximise) {
    const Qt::WindowFlags flags = CreateShown()->windowFlags();
    EXPECT_EQ(Qt::Dialog, flags & Qt::WindowType_Mask);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(RomInfoWindowTest, EveryShowFocusesOkWithNothingSelected) {
    RomInfoWindow* form = CreateShown();
    form->AuditSetDetailed(1);
    auto* path = Find<QLineEdit>(*form, "main_zip_path_edit_");
    auto* ok = Find<QPushButton>(*form, "ok_button_");
    EXPECT_EQ(ok, form->focusWidget());
    // The user tabs into the path field, which selects its text, and closes.
    path->setFocus(Qt::TabFocusReason);
    path->selectAll();
    ASSERT_TRUE(path->hasSelectedText());
    form->hide();

    form->AuditSetDetailed(0);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(ok, form->focusWidget());
    EXPECT_FALSE(path->hasSelectedText());
    EXPECT_FALSE(Find<QLineEdit>(*form, "parent_zip_path_edit_")->hasSelectedText());
}

TEST_F(RomInfoWindowTest, IsCentredOnTheBrowserWhenCreated) {
    Settings& settings = library_.program.settings;
    settings.LOAD_X = 101;
    settings.LOAD_Y = 50;
    settings.LOAD_W = 700;
    settings.LOAD_H = 500;
    auto* browser = new RomBrowserWindow(library_.program, &library_.owner);
    auto* form = new RomInfoWindow(library_.program, &library_.owner);
    // (700 - 439) / 2 = 130 and (500 - 307) / 2 = 96, rounded toward zero.
    EXPECT_EQ(QPoint(101 + 130, 50 + 96), form->pos());
    EXPECT_EQ(QSize(439, 307), form->size());
    delete browser;
}

}  // namespace
