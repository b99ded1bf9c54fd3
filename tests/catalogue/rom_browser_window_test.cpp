// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/rom_browser_window.h"

#include <functional>
#include <memory>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "catalogue/rom_list_header.h"
#include "catalogue/rom_list_model.h"
#include "catalogue/status_cache.h"
#include "find_widget.h"
#include "rom_list_test_games.h"
#include "test_files.h"
#include "user_actions.h"

namespace {

// Sorted by title the rows are: Assault (ns2, missing), Chase H.Q. (tz, OK),
// Final Fight (cps, problem), Galaga 88 (ns1, OK), Street Fighter II (sf2, OK),
// Tekken (ns12, missing).
class RomBrowserWindowTest : public ::testing::Test {
protected:
    // Six sets added in neither title nor year order; tz alone is given a track list, and the
    // order of adding fixes each set's catalogue index, from ns1 at 0 to sf2 at 5.
    void SetUp() override {
        GameCatalogue& catalogue = program_.catalogue;
        AddGame(catalogue, "ns1", "Galaga 88", "1987", "Namco", "Namco System 1", RomStatus::OK);
        AddGame(catalogue, "ns12", "Tekken", "1994", "Namco", "Namco System 12",
                RomStatus::Missing);
        AddGame(catalogue, "cps", "Final Fight", "1989", "Capcom", "CPS-1", RomStatus::Problem);
        AddGame(catalogue, "tz", "Chase H.Q.", "1988", "Taito", "Taito Z System", RomStatus::OK,
                true);
        AddGame(catalogue, "ns2", "Assault", "1988", "Namco", "Namco System 2", RomStatus::Missing);
        AddGame(catalogue, "sf2", "Street Fighter II", "1991", "Capcom", "CPS-1", RomStatus::OK);
        // 77 is no index of the six sets, so any change to it shows that the window chose or
        // cleared a game.
        program_.state.GameIndex = 77;
        program_.state.AppDir = app_dir_.AppDir();
    }

    // The browser takes the statuses from the status cache and the list marks
    // from the list folder, so both are written from the catalogue first.
    std::unique_ptr<RomBrowserWindow> Create(
        RomBrowserWindow::ListBuild list_build = RomBrowserWindow::ListBuild::AtCreation) {
        // An empty string from WriteStatusCache means the cache was written.
        EXPECT_EQ("", WriteStatusCache(program_.catalogue, program_.state.AppDir));
        for (const GameRecord& game : program_.catalogue.games) {
            // A list file named after the zip is written in the list folder for each game marked
            // as having one.
            if (game.HasList) app_dir_.Write(program_.state.ListFolder + game.Zip + ".lst", "");
        }
        return std::make_unique<RomBrowserWindow>(program_, nullptr, list_build);
    }

    // Shown without blocking, so that the test can click.
    std::unique_ptr<RomBrowserWindow> CreateShown() {
        auto form = Create();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    static QTableView* List(QWidget& form) { return Find<QTableView>(form, "game_table_"); }

    std::string ZipAt(QWidget& form, int row) {
        // The model maps the row back to the catalogue index, so rows are named by set whatever
        // the sort.
        const QVariant game = List(form)->model()->index(row, 0).data(RomListModel::GameIndexRole);
        // A row outside the model gives an invalid value, shown as "(no row)".
        if (!game.isValid()) return "(no row)";
        return program_.catalogue.games[static_cast<size_t>(game.toInt())].Zip;
    }

    std::string CurrentZip(QWidget& form) {
        const QModelIndex current = List(form)->currentIndex();
        return current.isValid() ? ZipAt(form, current.row()) : "(none)";
    }

    std::vector<std::string> Rows(QWidget& form) {
        std::vector<std::string> zips;
        for (int row = 0; row < List(form)->model()->rowCount(); ++row) {
            zips.push_back(ZipAt(form, row));
        }
        return zips;
    }

    static QPoint RowCentre(QWidget& form, int row) {
        QTableView* list = List(form);
        const QModelIndex index = list->model()->index(row, 1);
        // Scrolling first keeps a row below the visible part from having a rectangle outside the
        // viewport, where the click would miss.
        list->scrollTo(index);
        return list->visualRect(index).center();
    }

    static void ClickRow(QWidget& form, int row) {
        QTest::mouseClick(List(form)->viewport(), Qt::LeftButton, {}, RowCentre(form, row));
    }

    // The first click of a double-click presses the row as a real one does.
    static void DoubleClickRow(QWidget& form, int row) {
        const QPoint centre = RowCentre(form, row);
        QTest::mouseClick(List(form)->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(List(form)->viewport(), Qt::LeftButton, {}, centre);
    }

    static QString Displayed(QWidget& form) {
        return Find<QLabel>(form, "displayed_label_")->text();
    }

    TempAppDir app_dir_;
    Program program_;
};

TEST_F(RomBrowserWindowTest, OkAndDoubleClickFollowTheStatusOfTheSelectedRow) {
    auto form = CreateShown();
    auto* ok = Find<QPushButton>(*form, "ok_button_");
    auto* audit_rom = form->findChild<QAction*>("audit_action_");
    ASSERT_NE(nullptr, audit_rom);

    // The first row is selected at creation; its set is missing.
    EXPECT_EQ("ns2", CurrentZip(*form));
    EXPECT_FALSE(ok->isEnabled());
    // SelectedZip follows the focus row.
    EXPECT_EQ("ns2", form->SelectedZip());

    ClickRow(*form, 1);
    EXPECT_EQ("tz", CurrentZip(*form));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ("tz", form->SelectedZip());
    // The audit action names the selected set in its text.
    EXPECT_EQ(QString("&Audit tz..."), audit_rom->text());
    EXPECT_TRUE(audit_rom->isEnabled());

    ClickRow(*form, 2);  // a set with a problem
    EXPECT_FALSE(ok->isEnabled());
    DoubleClickRow(*form, 2);
    EXPECT_TRUE(form->isVisible());
    // Neither a problem set nor a missing one can be chosen by double-click: the window stays and
    // the index keeps 77.
    EXPECT_EQ(77, program_.state.GameIndex);

    DoubleClickRow(*form, 0);  // a missing set
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(77, program_.state.GameIndex);

    DoubleClickRow(*form, 3);  // Galaga 88, OK
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QDialog::Accepted, form->result());
    // ns1 sits on row 3, but the index written is its catalogue index, 0.
    EXPECT_EQ(0, program_.state.GameIndex);
}

TEST_F(RomBrowserWindowTest, OkChoosesTheFocusRowCancelAndEscapeChooseNothing) {
    auto form = CreateShown();
    ClickRow(*form, 4);
    QTest::mouseClick(Find<QPushButton>(*form, "ok_button_"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QDialog::Accepted, form->result());
    // sf2, on row 4, is catalogue index 5.
    EXPECT_EQ(5, program_.state.GameIndex);

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ("sf2", CurrentZip(*form)) << "the selection stays between showings";
    QTest::mouseClick(Find<QPushButton>(*form, "cancel_button_"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QDialog::Rejected, form->result());
    // Cancel clears the choice to -1.
    EXPECT_EQ(-1, program_.state.GameIndex);

    program_.state.GameIndex = 77;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Esc in the list does what Cancel does.
    QTest::keyClick(List(*form), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(-1, program_.state.GameIndex);
}

TEST_F(RomBrowserWindowTest, DuringARescanNothingCanBeChosenAndCancelStaysOpen) {
    auto form = CreateShown();
    auto* ok = Find<QPushButton>(*form, "ok_button_");
    auto* rescan = Find<QPushButton>(*form, "rescan_button_");
    ClickRow(*form, 1);  // Chase H.Q., OK
    ASSERT_TRUE(ok->isEnabled());

    // The scan state is set directly, without a scan, to check what the buttons do in it.
    form->SetScanRunning(true);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(rescan->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(*form, "options_button_")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(*form, "audit_button_")->isEnabled());
    ClickRow(*form, 3);  // Galaga 88, OK: the selection enables nothing
    EXPECT_FALSE(ok->isEnabled());
    // The click moves the focus row, but SelectedZip keeps tz while the scan runs.
    EXPECT_EQ("tz", form->SelectedZip());
    DoubleClickRow(*form, 3);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(77, program_.state.GameIndex);
    QTest::mouseClick(Find<QPushButton>(*form, "cancel_button_"), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    // Cancel during the scan keeps the window open yet clears the chosen game.
    EXPECT_EQ(-1, program_.state.GameIndex);

    form->SetScanRunning(false);
    form->RefreshRowsAndCounts();
    EXPECT_TRUE(rescan->isEnabled());
    // Once the scan state is left and the rows refreshed, OK follows the focus row that the click
    // moved during the scan.
    EXPECT_TRUE(ok->isEnabled()) << "the focus row, Galaga 88, is available";
}

TEST_F(RomBrowserWindowTest, ASavedSizeLargerThanTheDesktopIsCutToIt) {
    program_.settings.LOAD_W = 99999999;
    program_.settings.LOAD_H = 88888888;
    auto form = Create();
    const QSize desktop = form->screen()->virtualGeometry().size();
    // The window is cut to the virtual desktop, but never below the design size of 775 by 549.
    EXPECT_LE(form->width(), std::max(desktop.width(), 775));
    EXPECT_LE(form->height(), std::max(desktop.height(), 549));
}

TEST_F(RomBrowserWindowTest, SelectsTheSavedGameAtCreation) {
    struct Case {
        const char* select;
        const char* current;
    };
    for (const Case& c :
         {Case{"sf2", "sf2"}, Case{"ns1", "ns1"}, Case{"gone", "ns2"}, Case{"", "ns2"}}) {
        SCOPED_TRACE(c.select);
        program_.settings.SELECT = c.select;
        auto form = Create();
        EXPECT_EQ(c.current, CurrentZip(*form));
        EXPECT_EQ(c.current, form->SelectedZip());
        SettingsWindowValues values{};
        form->StoreWindowSettings(values);
        // Storing the settings writes the selected set's name back.
        EXPECT_EQ(c.current, values.select);
    }
}

TEST_F(RomBrowserWindowTest, FilterBoxesKeepTheSelectedGameWhileItIsListed) {
    program_.settings.SELECT = "ns12";
    auto form = CreateShown();
    auto* makers = Find<QComboBox>(*form, "maker_filter_");
    auto* systems = Find<QComboBox>(*form, "system_filter_");
    auto* condition = Find<QComboBox>(*form, "condition_filter_");
    auto* ok = Find<QPushButton>(*form, "ok_button_");
    auto* audit = Find<QPushButton>(*form, "audit_button_");
    auto* audit_rom = form->findChild<QAction*>("audit_action_");
    EXPECT_EQ("ns12", CurrentZip(*form));

    Choose(systems, "Namco System 1");  // keeps "Namco System 12" too
    EXPECT_EQ("Namco System 1", program_.settings.QUERY2);
    // ns1 and ns12, in title order.
    EXPECT_EQ((std::vector<std::string>{"ns1", "ns12"}), Rows(*form));
    EXPECT_EQ("ns12", CurrentZip(*form));
    EXPECT_EQ(QString("2"), Displayed(*form));

    Choose(systems, "CPS-1");  // Tekken goes: the first row is selected
    EXPECT_EQ((std::vector<std::string>{"cps", "sf2"}), Rows(*form));
    EXPECT_EQ("cps", CurrentZip(*form));
    EXPECT_EQ("cps", form->SelectedZip());

    // cps has a problem, so only sf2 stays.
    Choose(condition, "Available Sets Only");
    EXPECT_EQ(1, program_.settings.ROM_CONDITION);
    EXPECT_EQ((std::vector<std::string>{"sf2"}), Rows(*form));
    EXPECT_TRUE(ok->isEnabled());

    Choose(makers, "Taito");  // nothing left
    EXPECT_EQ("Taito", program_.settings.QUERY1);
    EXPECT_EQ(0, List(*form)->model()->rowCount());
    EXPECT_EQ(QString("0"), Displayed(*form));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(audit->isEnabled());
    EXPECT_FALSE(audit_rom->isEnabled());
    EXPECT_EQ(QString("&Audit ..."), audit_rom->text());
    EXPECT_EQ("", form->SelectedZip());

    QAction* reset = form->findChild<QAction*>("reset_filters_action");
    ASSERT_NE(nullptr, reset);
    reset->trigger();
    // The reset puts both text filters back to "--" and leaves the condition, so the three
    // available sets return and the first of them, tz, is selected.
    EXPECT_EQ("--", program_.settings.QUERY1);
    EXPECT_EQ("--", program_.settings.QUERY2);
    EXPECT_EQ(0, makers->currentIndex());
    EXPECT_EQ(0, systems->currentIndex());
    EXPECT_EQ((std::vector<std::string>{"tz", "ns1", "sf2"}), Rows(*form)) << "condition stays";
    EXPECT_EQ("tz", form->SelectedZip());
}

// A screen reader reads each count with its number, and again as it changes.
TEST_F(RomBrowserWindowTest, ScreenReadersReadTheCountsWithTheirNumbers) {
    auto form = CreateShown();
    const auto read = [&form](const char* name) {
        QAccessibleInterface* label =
            QAccessible::queryAccessibleInterface(Find<QLabel>(*form, name));
        return label ? label->text(QAccessible::Name) : QString("(none)");
    };
    // The accessible name joins the caption and the number; ns1, tz and sf2 are the three
    // available sets.
    EXPECT_EQ(QString("Total: 6"), read("total_label_"));
    EXPECT_EQ(QString("Available: 3"), read("available_label_"));
    EXPECT_EQ(QString("Displayed: 6"), read("displayed_label_"));
    Choose(Find<QComboBox>(*form, "system_filter_"), "CPS-1");
    EXPECT_EQ(QString("Displayed: 2"), read("displayed_label_"));
    EXPECT_EQ(QString("2"), Displayed(*form));  // the label itself shows the number alone
}

// The program makes the list after its player window shows: whatever asks
// for it first, the browser then holds what it would have held at creation.
TEST_F(RomBrowserWindowTest, AListMadeOnFirstUseIsTheListMadeAtCreation) {
    struct Case {
        const char* name;
        std::function<void(RomBrowserWindow&)> first_use;
    };
    const Case cases[] = {
        {"shown",
         [](RomBrowserWindow& form) {
             form.show();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
         }},
        {"settings stored at exit",
         [](RomBrowserWindow& form) {
             SettingsWindowValues values{};
             form.StoreWindowSettings(values);
             EXPECT_EQ("sf2", values.select);
         }},
        {"asked by the program", [](RomBrowserWindow& form) { form.EnsureListBuilt(); }},
    };
    // Each case restores these settings, so every build starts alike.
    const Settings saved = program_.settings;
    const auto state_of = [&](RomBrowserWindow& form) {
        std::vector<std::string> state = Rows(form);
        state.push_back("current " + CurrentZip(form) + " " + form.SelectedZip());
        state.push_back("query1 " + program_.settings.QUERY1);
        for (const char* label : {"total_label_", "available_label_", "displayed_label_"})
            state.push_back(Find<QLabel>(form, label)->text().toStdString());
        state.push_back("makers " +
                        std::to_string(Find<QComboBox>(form, "maker_filter_")->count()));
        state.push_back("system " +
                        std::to_string(Find<QComboBox>(form, "system_filter_")->currentIndex()));
        return state;
    };
    const auto set_up = [&] {
        program_.settings = saved;
        program_.settings.SELECT = "sf2";
        program_.settings.QUERY1 = "Konami";  // unknown: falls back to "--"
        program_.settings.QUERY2 = "CPS-1";
        // The newest sort entry, -2, sorts by year descending, so sf2 (1991) comes before cps
        // (1989).
        program_.settings.SORT_HISTORY = {-2, 1, 3, 4, 5, 6};
    };
    set_up();
    // The window lives only for this statement; its state is read before it goes.
    const std::vector<std::string> at_creation = state_of(*Create());
    // With the system filter two of six sets show and three are available, and the maker box holds
    // "--" and the three makers.
    ASSERT_EQ((std::vector<std::string>{"sf2", "cps", "current sf2 sf2", "query1 --", "6", "3", "2",
                                        "makers 4", "system 7"}),
              at_creation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_up();
        auto form = Create(RomBrowserWindow::ListBuild::OnFirstUse);
        // Before first use the window holds no rows and has not touched the settings yet, so the
        // unknown maker is still in place.
        EXPECT_TRUE(Rows(*form).empty());
        EXPECT_EQ("Konami", program_.settings.QUERY1);
        c.first_use(*form);
        EXPECT_EQ(at_creation, state_of(*form));
    }
}

// The filter boxes as a user works them: keys on the focused box, and a
// choice in the box's own open list.
TEST_F(RomBrowserWindowTest, FilterBoxesAnswerKeysAndTheirPopupList) {
    auto form = CreateShown();
    auto* makers = Find<QComboBox>(*form, "maker_filter_");
    auto* systems = Find<QComboBox>(*form, "system_filter_");
    form->activateWindow();
    makers->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([makers] { return makers->hasFocus(); }));
    QTest::keyClick(makers, Qt::Key_Down);  // "--" to the first maker, Capcom
    EXPECT_EQ("Capcom", program_.settings.QUERY1);
    EXPECT_EQ((std::vector<std::string>{"cps", "sf2"}), Rows(*form));
    QTest::keyClick(makers, Qt::Key_Up);
    EXPECT_EQ("--", program_.settings.QUERY1);
    EXPECT_EQ(6u, Rows(*form).size());

    systems->setFocus(Qt::MouseFocusReason);
    systems->showPopup();
    QAbstractItemView* popup = systems->view();
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }));
    const QModelIndex item = popup->model()->index(systems->findText("Taito Z System"), 0);
    popup->setCurrentIndex(item);  // where the pointer rests over the list
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }));
    EXPECT_EQ("Taito Z System", program_.settings.QUERY2);
    // Return on the highlighted item picks it and closes the popup, as a click on it would.
    EXPECT_EQ(std::vector<std::string>{"tz"}, Rows(*form));
}

// With no games at all the progress bar is an empty bar, not a busy animation.
TEST_F(RomBrowserWindowTest, WithoutGamesTheProgressBarIsEmpty) {
    program_.catalogue.games.clear();
    auto form = CreateShown();
    auto* bar = Find<QProgressBar>(*form, "progress_bar_");
    // A range of 0 to 0 shows Qt's busy indicator; here the bar keeps its minimum below its
    // maximum and sits at its minimum.
    EXPECT_LT(bar->minimum(), bar->maximum());
    EXPECT_EQ(bar->minimum(), bar->value());
    EXPECT_EQ(QString("Total: 0"),
              QAccessible::queryAccessibleInterface(Find<QLabel>(*form, "total_label_"))
                  ->text(QAccessible::Name));
}

TEST_F(RomBrowserWindowTest, FilterSettingsAreAppliedAtCreation) {
    struct Case {
        const char* name;
        const char* query1;
        const char* query2;
        int32_t rom_condition;
        const char* query1_after;
        const char* maker_text;
        int system_index;
        int condition_index;
        std::vector<std::string> rows;
    };
    // An unknown maker falls back to "--" and is rewritten in the settings, while an unknown
    // system text still filters, keeping the sets whose system names start with it: ns2, ns1 and
    // ns12 in title order.
    const Case cases[] = {
        {"a known maker is selected", "Capcom", "--", 0, "Capcom", "Capcom", 0, 0, {"cps", "sf2"}},
        {"an unknown maker falls back to --",
         "Konami",
         "--",
         0,
         "--",
         "--",
         0,
         0,
         {"ns2", "tz", "cps", "ns1", "sf2", "ns12"}},
        {"a system item is selected", "--", "CPS-1", 0, "--", "--", 7, 0, {"cps", "sf2"}},
        {"an unknown system shows no item and keeps filtering",
         "--",
         "Namco",
         0,
         "--",
         "--",
         -1,
         0,
         {"ns2", "ns1", "ns12"}},
        {"bad or missing sets", "--", "--", 2, "--", "--", 0, 2, {"ns2", "cps", "ns12"}},
        {"a condition outside 0..2 lists nothing", "--", "--", 5, "--", "--", 0, -1, {}},
        {"an empty system lists nothing", "--", "", 0, "--", "--", -1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program_.settings.QUERY1 = c.query1;
        program_.settings.QUERY2 = c.query2;
        // Condition 2 keeps the missing and problem sets, ns2, cps and ns12, while a value outside
        // 0 to 2 leaves the condition box without an item and the list empty.
        program_.settings.ROM_CONDITION = c.rom_condition;
        auto form = Create();
        EXPECT_EQ(c.query1_after, program_.settings.QUERY1);
        // The system setting is kept as given even when no item matches it.
        EXPECT_EQ(c.query2, program_.settings.QUERY2);
        EXPECT_EQ(QString(c.maker_text), Find<QComboBox>(*form, "maker_filter_")->currentText());
        EXPECT_EQ(c.system_index, Find<QComboBox>(*form, "system_filter_")->currentIndex());
        EXPECT_EQ(c.condition_index, Find<QComboBox>(*form, "condition_filter_")->currentIndex());
        EXPECT_EQ(c.rows, Rows(*form));
        EXPECT_EQ(QString::number(c.rows.size()), Displayed(*form));
    }
}

TEST_F(RomBrowserWindowTest, HeaderClickSortsAndMovesTheArrowKeepingTheSelection) {
    program_.settings.SELECT = "cps";
    auto form = CreateShown();
    auto* header = Find<RomListHeader>(*form, "game_table_header");
    // Sorting starts on the title column.
    EXPECT_EQ(0, header->SortedColumn());
    const auto click_column = [&](int column) {
        // A point 10 pixels into the section and 5 down lands inside that header section.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, 5));
    };

    // Year ascending: ns1 1987, then ns2 and tz both 1988, cps 1989, sf2 1991, ns12 1994.
    click_column(1);  // Year
    // The sort history lists 1-based columns, newest first, with a minus for descending: clicking
    // Year moves 2 to the front.
    EXPECT_EQ((SortHistory{2, 1, 3, 4, 5, 6}), program_.settings.SORT_HISTORY);
    EXPECT_EQ((std::vector<std::string>{"ns1", "ns2", "tz", "cps", "sf2", "ns12"}), Rows(*form));
    EXPECT_EQ(1, header->SortedColumn());
    EXPECT_TRUE(header->Ascending());
    EXPECT_EQ("cps", CurrentZip(*form));

    click_column(1);
    EXPECT_EQ((SortHistory{-2, 1, 3, 4, 5, 6}), program_.settings.SORT_HISTORY);
    // Descending reverses the years, but the 1988 tie keeps ns2 before tz.
    EXPECT_EQ((std::vector<std::string>{"ns12", "sf2", "cps", "ns2", "tz", "ns1"}), Rows(*form));
    EXPECT_FALSE(header->Ascending());

    click_column(5);  // List: Chase H.Q. has a track list
    // The List column, 6 in the history, moves to the front, and Year's -2 moves back one place.
    EXPECT_EQ((SortHistory{6, -2, 1, 3, 4, 5}), program_.settings.SORT_HISTORY);
    EXPECT_EQ("tz", Rows(*form).front());
    EXPECT_EQ(5, header->SortedColumn());
}

TEST_F(RomBrowserWindowTest, TypingJumpsToTheNextTitleThatBeginsWithTheText) {
    auto form = CreateShown();
    QTableView* list = List(*form);
    list->setFocus();
    // "ga" matches the start of ns1's title only.
    QTest::keyClicks(list, "ga");
    EXPECT_EQ("ns1", CurrentZip(*form));
    EXPECT_EQ("ns1", form->SelectedZip());
    EXPECT_EQ(Find<QPushButton>(*form, "ok_button_")->isEnabled(), true);
}

TEST_F(RomBrowserWindowTest, CtrlFSearchesWithTheFiltersAndEscClearsBeforeItCancels) {
    auto form = CreateShown();
    auto* search = Find<QLineEdit>(*form, "search_field_");
    QTableView* list = List(*form);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(search->hasFocus());

    QTest::keyClicks(search, "fight");  // a word inside two titles
    // Both titles that hold the word, cps and sf2.
    EXPECT_EQ((std::vector<std::string>{"cps", "sf2"}), Rows(*form));
    EXPECT_EQ(QString("2"), Displayed(*form));
    QTest::keyClicks(search, " CAPCOM 2");  // every word, from title, maker and set name
    // Every word must match somewhere, with case ignored: "2" is found only in sf2's set name, and
    // the other word in its maker.
    EXPECT_EQ((std::vector<std::string>{"sf2"}), Rows(*form));

    search->setText("namco");
    Choose(Find<QComboBox>(*form, "condition_filter_"), "Available Sets Only");
    // Of the sets the word matches, only ns1 is available.
    EXPECT_EQ((std::vector<std::string>{"ns1"}), Rows(*form)) << "the search and the filters";
    Choose(Find<QComboBox>(*form, "condition_filter_"), "All Sets");

    search->setFocus();
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "the first Esc only clears the search";
    EXPECT_EQ(QString(), search->text());
    EXPECT_EQ(6u, Rows(*form).size());
    // Clearing hands the focus back to the list.
    EXPECT_TRUE(list->hasFocus());

    QTest::keyClicks(list, "te");  // type-ahead in the list still jumps
    EXPECT_EQ("ns12", CurrentZip(*form));
    EXPECT_EQ(QString(), search->text());

    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // The second Esc, now in the list, cancels.
    EXPECT_EQ(-1, program_.state.GameIndex);
}

TEST_F(RomBrowserWindowTest, RowsReadOutTheirTextsThoughTheyAreDrawn) {
    auto form = CreateShown();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List(*form));
    ASSERT_NE(nullptr, list);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(nullptr, table);
    const auto cell_text = [&](int row, int column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QString("(no cell)");
    };
    // Column 0 reads the title, 1 the year, 2 the set name, and 5 the word "list" for a game with
    // a track list, empty otherwise.
    EXPECT_EQ(QString("Assault"), cell_text(0, 0));
    EXPECT_EQ(QString("1988"), cell_text(1, 1));
    EXPECT_EQ(QString("tz"), cell_text(1, 2));
    EXPECT_EQ(QString("list"), cell_text(1, 5));
    EXPECT_EQ(QString(""), cell_text(0, 5));
}

TEST_F(RomBrowserWindowTest, TheListColumnDrawsATickForAGameWithATrackList) {
    auto form = CreateShown();
    QTableView* list = List(*form);
    ClickRow(*form, 3);  // keep the focus row away from the rows looked at
    const QImage image = list->viewport()->grab().toImage();
    const auto pixel = [&](int row, QPoint offset) {
        const QRect cell = list->visualRect(list->model()->index(row, 5));
        return image.pixelColor(cell.topLeft() + offset);
    };
    // Pixels are taken relative to each List cell's top-left corner in the grabbed viewport image.
    const QColor background = list->palette().color(QPalette::Base);
    // Chase H.Q. (row 1) is OK: its tick has the list's text colour. The
    // corner of the tick and the middle of its long stroke are drawn.
    EXPECT_NE(background, pixel(1, {6, 10}));
    EXPECT_NE(background, pixel(1, {9, 7}));
    // A point off the tick stays the background colour.
    EXPECT_EQ(background, pixel(1, {12, 12}));
    // Assault (row 0) has no list.
    EXPECT_EQ(background, pixel(0, {6, 10}));
}

TEST_F(RomBrowserWindowTest, ColumnsBoundsAndSortSurviveARestartThroughTheSettingsFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string app_dir = folder.path().toStdString() + "/";
    {
        auto form = CreateShown();
        auto* header = Find<RomListHeader>(*form, "game_table_header");
        header->resizeSection(0, 300);
        header->resizeSection(4, 150);
        // After these moves the visual order holds the logical sections 2, 5, then 0, 1, 3, 4.
        header->moveSection(header->visualIndex(2), 0);  // ROM first
        header->moveSection(header->visualIndex(5), 1);  // then List
        // sectionViewportPosition(1) is logical section 1, Year, now shown third, so this click
        // sorts by year.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 10, 5));
        form->move(40, 50);
        form->resize(800, 600);
        ClickRow(*form, 3);  // by year: Galaga 88, Assault, Chase H.Q., Final Fight, ...

        SettingsWindowValues values{};
        form->StoreWindowSettings(values);
        // Widths are in logical order: sections 0 and 4 keep the new 300 and 150, the rest their
        // design widths.
        EXPECT_EQ("300,52,70,100,150,37", values.column_widths);
        EXPECT_EQ("2,5,0,1,3,4", values.column_order);
        // The settings go to a temporary folder and are read back below, as at a new start.
        ASSERT_EQ("", WriteSettings(app_dir, program_.settings, values));
    }

    // The restarted program shares only the catalogue and folder; its settings come from the file
    // alone.
    Program restarted;
    restarted.catalogue = program_.catalogue;
    restarted.state.AppDir = program_.state.AppDir;
    ReadSettings(app_dir, restarted.settings);
    RomBrowserWindow form(restarted, nullptr);
    auto* header = Find<RomListHeader>(form, "game_table_header");
    const std::vector<int> widths{300, 52, 70, 100, 150, 37};
    const std::vector<int> order{2, 5, 0, 1, 3, 4};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(widths[static_cast<size_t>(i)], header->sectionSize(i));
        EXPECT_EQ(order[static_cast<size_t>(i)], header->logicalIndex(i));
    }
    EXPECT_EQ(QPoint(40, 50), form.pos());
    EXPECT_EQ(QSize(800, 600), form.size());
    EXPECT_EQ(1, header->SortedColumn());
    EXPECT_EQ((SortHistory{2, 1, 3, 4, 5, 6}), restarted.settings.SORT_HISTORY);
    // Sorted by year, row 3 was cps, and it is selected again.
    EXPECT_EQ("cps", form.SelectedZip());
}

TEST_F(RomBrowserWindowTest, BadColumnSettingsAndTheResetCommandGiveTheDesignLayout) {
    const std::vector<int> design_widths{260, 52, 70, 100, 208, 37};
    const auto expect_design = [&](RomBrowserWindow& form) {
        auto* header = Find<RomListHeader>(form, "game_table_header");
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(design_widths[static_cast<size_t>(i)], header->sectionSize(i));
            EXPECT_EQ(i, header->logicalIndex(i));
        }
    };
    // Five widths for six columns, and an order with a repeated column, are both refused, so the
    // design layout holds.
    program_.settings.RB_COLUMN_WIDTHS = "100,100,100,100,100";
    program_.settings.RB_COLUMN_ORDER = "0,0,1,2,3,4";
    auto form = Create();
    expect_design(*form);

    // Six widths, one of them 0, and a full order are used as given.
    program_.settings.RB_COLUMN_WIDTHS = "10,20,30,40,50,0";
    program_.settings.RB_COLUMN_ORDER = "5,4,3,2,1,0";
    form = Create();
    // Resized so that the reset has a size to undo.
    form->resize(700, 400);
    SettingsWindowValues values{};
    form->StoreWindowSettings(values);
    EXPECT_EQ("10,20,30,40,50,0", values.column_widths);
    EXPECT_EQ("5,4,3,2,1,0", values.column_order);
    QAction* reset = form->findChild<QAction*>("reset_layout_action");
    ASSERT_NE(nullptr, reset);
    reset->trigger();
    expect_design(*form);
    // The reset also returns the window to the design size.
    EXPECT_EQ(QSize(775, 549), form->size());
}

}  // namespace
