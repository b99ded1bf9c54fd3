// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <QMenu>
#include <map>

#include "demo_content.h"
#include "find_widget.h"
#include "model/level_ring.h"
#include "platform/message_boxes.h"
#include "player/display_panel.h"
#include "player/meter_box.h"
#include "player/player_window.h"
#include "player/readout_widget.h"
#include "player/song_readout.h"
#include "player/switch_icon.h"

namespace {

using Icon = MessageBoxes::Icon;

// The file's colour value is read with red lowest, so A5CCDB gives red DB, green CC, blue A5.
const QColor kBuiltInPanel(0xDB, 0xCC, 0xA5);  // MW_BGCOLOR A5CCDB

// The theme's switch icon cells, as the display panel draws from them.
const QImage& IconStrip(const PlayerWindow& window) {
    return Find<DisplayPanel>(window, "display_panel_")->IconStrip();
}

// How WriteBitmap makes each file: a filled image, no file at all, or bytes that start like a BMP
// but are none.
enum class Bmp {
    Valid,
    Missing,
    Garbage,
};

struct ThemeFolder {
    QByteArray colors = "MW_BGCOLOR:=102030\r\n";  // red 30, green 20, blue 10
    bool has_colors = true;
    Bmp digits = Bmp::Valid;
    Bmp level = Bmp::Valid;
    Bmp icons = Bmp::Valid;
    // No back.bmp by default, so a theme keeps its boxes unless a case asks for a background
    // picture.
    Bmp back = Bmp::Missing;
    QColor ink = Qt::blue;  // every pixel of its bitmaps
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT inside a void helper ends only the helper, not the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

void WriteBitmap(const QString& path, Bmp kind, QSize size, const QColor& ink) {
    if (kind == Bmp::Missing) return;
    // Starts with the BMP signature, so the file is taken for a bitmap, yet it holds no valid
    // headers.
    if (kind == Bmp::Garbage) return WriteFile(path, "BM this is no bitmap");
    QImage image(size, QImage::Format_RGB888);
    image.fill(ink);
    ASSERT_TRUE(image.save(path, "BMP"));
}

// Samples inside the label's pixmap, away from its edge.
QColor PixelOf(const QLabel* label, QPoint at = {5, 5}) {
    return label->pixmap().toImage().pixelColor(at);
}

class ThemeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_dir_.isValid());
        // AppDir is set after the window is built, so only the later Theme calls look in the
        // temporary folder.
        window_ = std::make_unique<PlayerWindow>(program_);
        MessageBoxes::TakeRecorded();  // this binary runs without an engine
        program_.state.AppDir = app_dir_.path().toStdString() + "/";
        // Collects every colour signal, so tests can count how often one Theme call sends the list
        // colours.
        QObject::connect(window_.get(), &PlayerWindow::trackListColorsChanged,
                         [this](const TrackListColors& colors) { list_colors_.push_back(colors); });
    }
    // Drains leftover messages, so none carry into the next test.
    void TearDown() override { MessageBoxes::TakeRecorded(); }

    void WriteThemeAt(const QString& path, const ThemeFolder& theme) {
        ASSERT_TRUE(QDir().mkpath(path));
        const QDir folder(path);
        // has_colors false leaves colors.ini out, for the missing-file case.
        if (theme.has_colors) WriteFile(folder.filePath("colors.ini"), theme.colors);
        // Sizes: digit strip 368 x 22, level 60 x 145, icon strip 132 x 28 (six 22 px cells), back
        // 377 x 161 as the picture.
        WriteBitmap(folder.filePath("digits.bmp"), theme.digits, {368, 22}, theme.ink);
        WriteBitmap(folder.filePath("level.bmp"), theme.level, {60, 145}, theme.ink);
        WriteBitmap(folder.filePath("icons.bmp"), theme.icons, {132, 28}, theme.ink);
        WriteBitmap(folder.filePath("back.bmp"), theme.back, {377, 161}, Qt::darkGreen);
    }
    void WriteTheme(const QString& name, const ThemeFolder& theme) {
        // Themes live in the theme folder under the app folder, one subfolder per name.
        WriteThemeAt(app_dir_.filePath("theme/" + name), theme);
    }
    // True only when the info, level and title boxes are all visible.
    bool BoxesShown() const {
        return !Find<QFrame>(*window_, "info_box_")->isHidden() &&
               !Find<QFrame>(*window_, "level_box_")->isHidden() &&
               !Find<QFrame>(*window_, "title_box_")->isHidden();
    }

    QTemporaryDir app_dir_;
    Program program_;
    std::unique_ptr<PlayerWindow> window_;
    std::vector<TrackListColors> list_colors_;
};

TEST_F(ThemeWindow, BuiltInThemeDrawsTheBoxesOverThePanelColour) {
    // An empty name selects the built-in theme.
    window_->Theme({});
    EXPECT_TRUE(BoxesShown());
    EXPECT_EQ(kBuiltInPanel, PixelOf(Find<QLabel>(*window_, "background_image_")));
    EXPECT_EQ(QSize(132, 28), IconStrip(*window_).size());
    EXPECT_EQ(QColor(0xA0, 0xA0, 0xA0),
              Find<QFrame>(*window_, "display_panel_")->palette().color(QPalette::Window));
    const QImage level_box = Find<QFrame>(*window_, "level_box_")->grab().toImage();
    // At row 75, column 0 is the box outline and column 1 is the first background pixel inside it.
    EXPECT_EQ(QColor(0, 0, 0), level_box.pixelColor(0, 75));           // LV_BORDERCOLOR
    EXPECT_EQ(QColor(0x86, 0x7D, 0x68), level_box.pixelColor(1, 75));  // LV_BGCOLOR
    // One Theme call sends exactly one set of list colours.
    ASSERT_EQ(1u, list_colors_.size());
    EXPECT_EQ(0x553D28u, list_colors_[0].LW_PLAYINGCOLOR);
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
}

TEST_F(ThemeWindow, ThemeColoursReachEveryPart) {
    ThemeFolder theme;
    // Each value is read with red lowest, so MW_BGCOLOR 0000FF paints the panel pure red and
    // IB_BGCOLOR 112233 gives (0x33, 0x22, 0x11).
    theme.colors =
        "// every colour this theme changes\r\n"
        "MW_BGCOLOR:=0000FF\r\nMW_FRAMECOLOR:=00FF00\r\n"
        "IB_BORDERCOLOR:=FF0000\r\nIB_BORDERWIDTH:=3\r\nIB_BGCOLOR:=112233\r\n"
        "TB_DESCCOLOR:=010203\r\nIB_LABELCOLOR:=040506\r\nIB_DESCCOLOR:=070809\r\n"
        "LW_BGCOLOR:=0A0B0C\r\nLW_SELCOLOR:=0D0E0F\r\n";
    WriteTheme("Colours", theme);
    window_->Theme("Colours");

    EXPECT_EQ("Colours", program_.settings.THEME);
    EXPECT_EQ(QColor(0xFF, 0, 0), PixelOf(Find<QLabel>(*window_, "background_image_")));
    EXPECT_EQ(QColor(0, 0xFF, 0),
              Find<QFrame>(*window_, "display_panel_")->palette().color(QPalette::Window));
    const QImage info_box = Find<QFrame>(*window_, "info_box_")->grab().toImage();
    // IB_BORDERWIDTH 3 makes columns 0 to 2 the outline, so column 3 is the first background
    // pixel.
    EXPECT_EQ(QColor(0, 0, 0xFF), info_box.pixelColor(2, 36));  // a 3 pixel outline
    EXPECT_EQ(QColor(0x33, 0x22, 0x11), info_box.pixelColor(3, 36));
    // TB_DESCCOLOR 010203 reversed gives (3, 2, 1); the two label colours below follow the same
    // rule.
    EXPECT_EQ(QColor(3, 2, 1),
              Find<QLabel>(*window_, "game_title_label_")->palette().color(QPalette::WindowText));
    EXPECT_EQ(QColor(6, 5, 4),
              Find<QLabel>(*window_, "parent_caption_")->palette().color(QPalette::WindowText));
    EXPECT_EQ(QColor(9, 8, 7),
              Find<QLabel>(*window_, "parent_label_")->palette().color(QPalette::WindowText));
    ASSERT_EQ(1u, list_colors_.size());
    // The list colours are sent as the raw file values, not reversed like the QColors above.
    EXPECT_EQ(0x0A0B0Cu, list_colors_[0].LW_BGCOLOR);
    EXPECT_EQ(0x0D0E0Fu, list_colors_[0].LW_SELCOLOR);
    EXPECT_EQ(0x00FF00u, list_colors_[0].MW_FRAMECOLOR);
    // The read-outs were drawn again from the theme's strip.
    EXPECT_EQ(QColor(Qt::blue),
              Find<ReadoutWidget>(*window_, "song_readout_")->ShownImage().pixelColor(3, 3));
    EXPECT_EQ(QColor(Qt::blue), IconStrip(*window_).pixelColor(0, 0));
}

struct ErrorCase {
    const char* name;
    // requested is the name applied second; the case checks what that second call leaves behind.
    const char* before;  // theme applied first
    QString requested;
    std::vector<MessageBoxes::Shown> messages;
    std::string theme_after;
    // What shows afterwards: the built-in look, the theme before, or the one asked for.
    enum class Look {
        BuiltIn,
        Before,
        Requested
    } look;
    // False where back.bmp replaces the info, level and title boxes.
    bool boxes_shown;
};

// Builds the tail every load error ends with: the quoted theme name and two spaces.
QString Cancelled(const char* theme) {
    return QString("Canceled loading the theme \"%1\".  ").arg(theme);
}

TEST_F(ThemeWindow, FaultyThemesGiveTheirMessageAndFallBack) {
    ThemeFolder plain;
    plain.colors = "MW_BGCOLOR:=0000FF\r\n";
    plain.ink = Qt::yellow;
    WriteTheme("Plain", plain);
    // A copy of Plain with a back.bmp and blue ink, so the icon colour tells the two apart.
    ThemeFolder backed = plain;
    backed.back = Bmp::Valid;
    backed.ink = Qt::blue;
    WriteTheme("Backed", backed);

    ThemeFolder t;
    t.has_colors = false;
    WriteTheme("NoColors", t);
    // Resets to the defaults, so each faulty theme has exactly one fault.
    t = {};
    t.icons = Bmp::Missing;
    WriteTheme("NoIcons", t);
    t = {};
    t.level = Bmp::Garbage;
    WriteTheme("BadLevel", t);
    t = {};
    t.colors = "// line 1\r\nTB_BGCOLOR:=12345G\r\nMW_BGCOLOR:=102030\r\n";
    WriteTheme("BadValue", t);
    t = {};
    t.back = Bmp::Garbage;
    WriteTheme("BadBack", t);
    // Written beside the theme folder, so only a name like "../Outside" could reach it.
    WriteThemeAt(app_dir_.filePath("Outside"), ThemeFolder{});

    using Look = ErrorCase::Look;
    // A missing colors.ini warns; bitmap and value faults are errors. A bad value keeps the look
    // from before, yet THEME still becomes the requested name. Gone folders and names that are not
    // plain show no message and fall back to the built-in look. A bad back.bmp still loads the
    // theme, with its boxes.
    const ErrorCase cases[] = {
        {"missing colors.ini",
         "Plain",
         "NoColors",
         {{"Theme Load Error", "Missing the theme file.\n\r" + Cancelled("NoColors"),
           Icon::Warning}},
         "",
         Look::BuiltIn,
         true},
        {"missing icons.bmp",
         "Backed",
         "NoIcons",
         {{"Theme Load Error",
           "The bitmap file \"icons.bmp\" is not found.  \n\r\n\r" + Cancelled("NoIcons"),
           Icon::Error}},
         "",
         Look::BuiltIn,
         true},
        {"level.bmp is no bitmap",
         "Plain",
         "BadLevel",
         {{"Theme Load Error",
           "The bitmap file \"level.bmp\" is invalid.  \n\r\n\r" + Cancelled("BadLevel"),
           Icon::Error}},
         "",
         Look::BuiltIn,
         true},
        {"a value that is no number keeps the theme before whole",
         "Plain",
         "BadValue",
         {{"Theme Load Error",
           "The color.ini file contains unconvertable color value in line 2.  \n\r\n\r" +
               Cancelled("BadValue"),
           Icon::Error}},
         "BadValue",
         Look::Before,
         true},
        {"a theme folder that is gone", "Plain", "Gone", {}, "", Look::BuiltIn, true},
        {"a name that leads out of the theme folder",
         "Plain",
         "../Outside",
         {},
         "",
         Look::BuiltIn,
         true},
        {"a name with a separator", "Plain", "Plain/", {}, "", Look::BuiltIn, true},
        {"back.bmp that is no bitmap leaves the boxes",
         "Backed",
         "BadBack",
         {},
         "BadBack",
         Look::Requested,
         true},
        {"back.bmp replaces the boxes", "Plain", "Backed", {}, "Backed", Look::Requested, false},
        {"the built-in theme brings the boxes back", "Backed", "", {}, "", Look::BuiltIn, true},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Applying before first makes each case start from a known look, whatever the case ahead
        // left.
        window_->Theme(c.before);
        ASSERT_TRUE(MessageBoxes::TakeRecorded().empty());
        window_->Theme(c.requested);

        const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
        // ASSERT, not EXPECT, so the loop below never indexes past the expected list.
        ASSERT_EQ(c.messages.size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(c.messages[i].caption, shown[i].caption);
            EXPECT_EQ(c.messages[i].text, shown[i].text);
            EXPECT_EQ(c.messages[i].icon, shown[i].icon);
        }
        EXPECT_EQ(c.theme_after, program_.settings.THEME);
        EXPECT_EQ(c.boxes_shown, BoxesShown());

        const QColor panel = PixelOf(Find<QLabel>(*window_, "background_image_"));
        const QColor icon = IconStrip(*window_).pixelColor(0, 0);
        // Each look has its own known panel and icon colours to check against.
        switch (c.look) {
            case Look::BuiltIn:
                EXPECT_EQ(kBuiltInPanel, panel);
                EXPECT_EQ(kBuiltInPanel, icon);  // ICONS3's background
                break;
            case Look::Before:
                // Before is only used with Plain: its 0000FF reads as red, and its ink is yellow.
                EXPECT_EQ(QColor(Qt::red), panel);
                EXPECT_EQ(QColor(Qt::yellow), icon);
                break;
            case Look::Requested:
                // The default colors.ini 102030 reads as (0x30, 0x20, 0x10); when back.bmp is
                // used, the panel shows that picture's dark green.
                EXPECT_EQ(c.boxes_shown ? QColor(0x30, 0x20, 0x10) : QColor(Qt::darkGreen), panel);
                EXPECT_EQ(QColor(Qt::blue), icon);
                break;
        }
    }
}

// Nothing is applied yet at start-up, so a saved theme that stops at a bad
// value would leave the window unpainted, and at every later start.
TEST_F(ThemeWindow, AStartWithASavedThemeThatFailsShowsTheBuiltInLookAndForgetsIt) {
    ThemeFolder bad_value;
    bad_value.colors = "TB_BGCOLOR:=12345G\r\n";
    WriteTheme("BadValue", bad_value);
    // Saved before show, so the theme is first loaded when the window appears.
    program_.settings.THEME = "BadValue";

    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QString("Theme Load Error"), shown[0].caption);
    // The failed name is cleared, so the next start does not try it again.
    EXPECT_EQ("", program_.settings.THEME);
    EXPECT_EQ(kBuiltInPanel, PixelOf(Find<QLabel>(*window_, "background_image_")));
    EXPECT_EQ(kBuiltInPanel, IconStrip(*window_).pixelColor(0, 0));
    EXPECT_TRUE(BoxesShown());
}

TEST_F(ThemeWindow, ThemeMenuIsListedAfreshAtEveryOpening) {
    // The theme submenu must be the first item of the player menu.
    const QList<QAction*> items = Find<QMenu>(*window_, "player_menu_")->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(Find<QMenu>(*window_, "theme_menu_")->menuAction(), items.first());
    EXPECT_EQ(QString("&Theme"), Find<QMenu>(*window_, "theme_menu_")->title());

    WriteTheme("Amber", ThemeFolder{});
    ThemeFolder no_colors;
    no_colors.has_colors = false;
    WriteTheme("Half Done", no_colors);
    // A plain file and a folder without colors.ini; neither may appear in the menu.
    WriteFile(app_dir_.filePath("theme/stray.txt"), "not a folder");

    auto listed = [this] {
        // Emitting aboutToShow runs the relisting without opening the menu on screen.
        emit Find<QMenu>(*window_, "player_menu_")->aboutToShow();
        std::map<QString, bool> items;  // folder name (data) -> checked
        const QList<QAction*> actions = Find<QMenu>(*window_, "theme_menu_")->actions();
        // The built-in entry comes first, and its data is the empty name.
        EXPECT_EQ(QString("<Default>"), actions.first()->text());
        for (const QAction* action : actions)
            items[action->data().toString()] = action->isChecked();
        return items;
    };
    // Only the built-in entry and Amber: Half Done and stray.txt are left out.
    EXPECT_EQ((std::map<QString, bool>{{"", true}, {"Amber", false}}), listed());

    WriteTheme("R&B", ThemeFolder{});  // added while the program runs
    const std::map<QString, bool> with_new = listed();
    EXPECT_EQ((std::map<QString, bool>{{"", true}, {"Amber", false}, {"R&B", false}}), with_new);
    QAction* rnb = nullptr;
    for (QAction* action : Find<QMenu>(*window_, "theme_menu_")->actions())
        if (action->data().toString() == "R&B") rnb = action;
    ASSERT_NE(nullptr, rnb);
    // '&' marks a mnemonic in Qt menu text, so it is doubled to show one literal '&'.
    EXPECT_EQ(QString("R&&B"), rnb->text());  // shown as it is named, not as a mnemonic

    // Triggering applies the theme and saves its folder name.
    rnb->trigger();
    EXPECT_EQ("R&B", program_.settings.THEME);
    EXPECT_EQ((std::map<QString, bool>{{"", false}, {"Amber", false}, {"R&B", true}}), listed());
    // The first entry returns to the built-in theme, which saves an empty name.
    Find<QMenu>(*window_, "theme_menu_")->actions().first()->trigger();
    EXPECT_EQ("", program_.settings.THEME);
}

TEST_F(ThemeWindow, MeterClickSwitchesThePeakMarks) {
    window_->show();
    // Showing the window creates the meter box, and closing it below removes the box again.
    ASSERT_NE(nullptr, window_->MeterBox());
    EXPECT_TRUE(program_.settings.PEAKS);
    // Each left click flips PEAKS.
    QTest::mouseClick(window_->MeterBox(), Qt::LeftButton);
    EXPECT_FALSE(program_.settings.PEAKS);
    QTest::mouseClick(window_->MeterBox(), Qt::LeftButton);
    EXPECT_TRUE(program_.settings.PEAKS);
    ASSERT_TRUE(window_->close());
    EXPECT_EQ(nullptr, window_->MeterBox());  // it goes when the meter ends
}

// What the switches show; drawn by the transport once it runs.
void ShowSwitchIcons(PlayerWindow& window) {
    SwitchIcon* icons[] = {Find<SwitchIcon>(window, "normalize_switch_"),
                           Find<SwitchIcon>(window, "list_mode_switch_"),
                           Find<SwitchIcon>(window, "auto_move_switch_")};
    for (int k = 0; k < 3; ++k) {
        // k 0, 1, 2 give cells 0, 3 and 4, at x 0, 66 and 88 in the 22 px grid.
        const int cell = 2 * k + (k == 1 ? 1 : 0);  // list mode off, the others on
        icons[k]->SetPicture(QPixmap::fromImage(IconStrip(window).copy(22 * cell, 0, 22, 28)));
    }
}

TEST_F(ThemeWindow, DemoThemesLoadCleanlyWhileTheMeterRuns) {
    // An empty string means the demo content was written without error.
    ASSERT_EQ("", WriteDemoContent(app_dir_.path().toStdString(), {}));
    PlayerState& state = program_.state;
    // Player state the read-outs show: song 7 playing at 01:42.
    state.CurrentSong = 7;
    state.StatusGlyph = kGlyphPlaying;
    state.Minutes = "01";
    state.Seconds = "42";
    state.BlinkCounter = 0;
    Find<QLabel>(*window_, "game_title_label_")->setText("Harbour Lights (World, rev. B)");
    Find<QLabel>(*window_, "maker_label_")->setText("Demo Works 1991");
    Find<QLabel>(*window_, "system_label_")->setText("Demo FM board");
    Find<QLabel>(*window_, "hardware_label_")->setText("FM x 2, PSG");
    Find<QLabel>(*window_, "zip_label_")->setText("harbour");
    Find<QLabel>(*window_, "parent_label_")->setText("harbourj");
    Find<DisplayPanel>(*window_, "display_panel_")
        ->Readout()
        .SetTitle("#007 Stage 2 - Neon Boulevard  <02:30>", true);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));

    const struct {
        const char* name;
        const char* file;
        bool boxes;
    } themes[] = {
        {"", "default", true},
        {"Amber", "amber", true},
        {"Neon Grid", "neon_grid", false},
        {"Frost", "frost", true},
    };
    // The screenshots go here and are removed with the folder when the test ends.
    const QTemporaryDir pictures;
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.name);
        window_->Theme(theme.name);
        EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
        EXPECT_EQ(theme.name, program_.settings.THEME);
        // Neon Grid expects its boxes hidden, as a theme with back.bmp does in the earlier cases.
        EXPECT_EQ(theme.boxes, BoxesShown());
        ShowSwitchIcons(*window_);

        // A song plays: levels arrive, and the meter shows them.
        program_.level_ring.LevelLeft = 41;
        program_.level_ring.LevelRight = 35;
        const QString described = "Level left 41, right 35";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window_->MeterBox()->accessibleDescription() == described; }, 5000));
        program_.level_ring.LevelLeft = 33;
        program_.level_ring.LevelRight = 28;
        QTest::qWait(100);
        EXPECT_TRUE(
            window_->grab().save(pictures.filePath(QString("theme_%1.png").arg(theme.file))));
    }
    // Closing ends the meter before the fixture is torn down.
    ASSERT_TRUE(window_->close());
}

}  // namespace
