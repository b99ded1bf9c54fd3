// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/options_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <deque>
#include <string>
#include <vector>

#include "fake_engine.h"
#include "model/settings_file.h"
#include "platform/message_boxes.h"

namespace {

using Log = std::vector<std::string>;

// Every setting as the settings file would hold it, to compare them all at once.
std::string AllSettings(const Settings& settings) { return FormatSettings(settings, {}); }

std::vector<QString> Rows(const QListWidget* list) {
    std::vector<QString> rows;
    for (int row = 0; row < list->count(); ++row) rows.push_back(list->item(row)->text());
    return rows;
}

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_.state.AppDir = "/opt/wicket/";
        auto engine = std::make_unique<FakeEngine>();
        engine_ = engine.get();
        program_.engine = std::move(engine);
        dialog_ = std::make_unique<OptionsDialog>(program_, nullptr);
        auto record = [this](auto signal, const char* what) {
            QObject::connect(dialog_.get(), signal, [this, what](bool on) { Record(what, on); });
        };
        record(&OptionsDialog::normalizeChosen, "SetNormalize");
        record(&OptionsDialog::listModeChosen, "SetListMode");
        record(&OptionsDialog::hexNumberChosen, "SetHexNumber");
        QObject::connect(dialog_.get(), &OptionsDialog::minimizeToTrayTurnedOff,
                         [this] { engine_->Note("LeaveTrayMinimized"); });
        QObject::connect(dialog_.get(), &OptionsDialog::pathsApplied,
                         [this] { engine_->Note("paths applied"); });
        dialog_->SetFolderPicker(
            [this](QWidget*, const QString& start, const QString& title) -> std::optional<QString> {
                pickers_asked_.push_back(start + " | " + title);
                if (folders_.empty()) return std::nullopt;
                const std::optional<QString> folder = folders_.front();
                folders_.pop_front();
                return folder;
            });
    }
    void TearDown() override { MessageBoxes::TakeRecorded(); }

    void Record(const char* what, bool on) {
        engine_->Note(std::string(what) + (on ? " 1" : " 0"));
    }
    // Shows the dialog as the program does, then forgets what showing logged.
    void Show() {
        dialog_->show();
        engine_->TakeCalls();
    }

    FakeEngine* engine_ = nullptr;  // the dialog's engine calls and the player link's, in order
    Program program_;
    std::unique_ptr<OptionsDialog> dialog_;
    std::deque<std::optional<QString>> folders_;
    std::vector<QString> pickers_asked_;
};

TEST_F(OptionsDialogTest, TheFixedSizeDialogOffersNoMinimiseOrMaximise) {
    const Qt::WindowFlags flags = dialog_->windowFlags();
    EXPECT_EQ(Qt::Dialog, flags & Qt::WindowType_Mask);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(OptionsDialogTest, OkAppliesEveryControlInItsOrder) {
    program_.state.ListMode = true;
    Show();
    OptionsDialog& d = *dialog_;
    folders_ = {QString("/music/waves"), QString("/more/roms")};
    d.browse_wav_folder_button_->click();
    d.add_directory_button_->click();
    d.custom_wav_name_check_->setChecked(true);
    d.wav_name_pattern_edit_->setText("%TNUM - %SDSC");
    d.sample_rate_box_->setCurrentText("48000");
    d.stereo_mix_slider_->setValue(35);
    d.normalize_check_->setChecked(false);
    d.reset_normalize_check_->setChecked(true);
    d.peaks_check_->setChecked(false);
    d.list_mode_check_->setChecked(false);
    d.hexadecimal_check_->setChecked(true);
    d.force_update_check_->setChecked(true);
    d.default_length_check_->setChecked(true);
    d.default_length_edit_->setTime(QTime(0, 2, 5));
    d.fade_out_check_->setChecked(false);
    d.fade_out_length_edit_->setTime(QTime(0, 0, 15));
    d.scroll_once_radio_->setChecked(true);
    d.minimize_to_tray_check_->setChecked(false);
    d.attach_list_window_check_->setChecked(false);
    d.japanese_radio_->setChecked(true);

    d.ok_button_->click();

    const Settings& s = program_.settings;
    EXPECT_EQ((std::vector<std::string>{"roms", "/more/roms"}), s.ROM_PATH);
    EXPECT_EQ("/music/waves", s.WAV_PATH);
    EXPECT_EQ("%TNUM - %SDSC", s.WAV_FILENAME_FORMAT);
    EXPECT_TRUE(s.USER_WAV_FILENAME);
    EXPECT_EQ(48000, s.SAMPLE_RATE);
    EXPECT_EQ(35, s.STEREO_MIX);
    EXPECT_FALSE(s.NORMALIZE);
    EXPECT_TRUE(s.RESET_NORMALIZE);
    EXPECT_FALSE(s.PEAKS);
    EXPECT_FALSE(s.ALWAYS_LIST_MODE);
    EXPECT_TRUE(s.HEXADECIMAL);
    EXPECT_TRUE(s.FORCE_UPDATE);
    EXPECT_TRUE(s.USE_DEFAULT_TIME);
    EXPECT_EQ(125000, s.DEFAULT_PLAYTIME);
    EXPECT_FALSE(s.FADEOUT);
    EXPECT_EQ(15000, s.FADEOUT_LENGTH);
    EXPECT_FALSE(s.KEEP_SCROLL);
    EXPECT_FALSE(s.MINIMIZE_TO_SYSTRAY);
    EXPECT_FALSE(s.ATTACH_WINDOW);
    EXPECT_EQ(Language::JP, s.LANGUAGE);

    const Log expected = {"paths applied", "option 11 35",   "SetNormalize 0",    "option 8 0",
                          "SetListMode 1", "SetHexNumber 1", "LeaveTrayMinimized"};
    EXPECT_EQ(expected, engine_->Calls());
    const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QString("Option changed"), shown[0].caption);
    EXPECT_EQ(QString("New sample rate and language setting take effect after you restart "
                      "Wicket.  "),
              shown[0].text);
    EXPECT_EQ(MessageBoxes::Icon::Information, shown[0].icon);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ((std::vector<QString>{"/opt/wicket/ | Please select WAV file output directory.",
                                    "/opt/wicket/ | Please choose ROM directory to add."}),
              pickers_asked_);
}

TEST_F(OptionsDialogTest, FixedVolumeSwitchedOnTurnsNormalizationOffOnlyForAListThatGivesOne) {
    for (const int32_t fixed_volume : {80, -1}) {
        SCOPED_TRACE(fixed_volume);
        program_.settings.USE_FIXEDVOLUME = false;
        program_.state.ListFixedVolume = fixed_volume;
        Show();
        dialog_->fixed_volume_check_->setChecked(true);
        dialog_->ok_button_->click();
        const Log calls = engine_->Calls();
        const bool normalize_off =
            std::find(calls.begin(), calls.end(), "SetNormalize 0") != calls.end();
        EXPECT_EQ(fixed_volume != -1, normalize_off);
        EXPECT_TRUE(program_.settings.USE_FIXEDVOLUME);
        EXPECT_TRUE(program_.settings.NORMALIZE);
    }
}

TEST_F(OptionsDialogTest, StereoMixAloneTakesEffectAtOnceWithoutNotice) {
    Show();
    Settings expected = program_.settings;
    expected.STEREO_MIX = 40;
    dialog_->stereo_mix_slider_->setValue(40);
    EXPECT_EQ(QString("40%"), dialog_->stereo_mix_percent_label_->text());
    dialog_->ok_button_->click();
    EXPECT_EQ(AllSettings(expected), AllSettings(program_.settings));
    const Log calls = engine_->Calls();
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "option 11 40"));
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
}

TEST_F(OptionsDialogTest, EachChangeOfTheSampleRateIsNoticedOnce) {
    for (const char* rate : {"48000", "44100", "44100"}) {
        SCOPED_TRACE(rate);
        const bool changes = program_.settings.SAMPLE_RATE != QString(rate).toInt();
        Show();
        dialog_->sample_rate_box_->setCurrentText(rate);
        dialog_->ok_button_->click();
        const std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
        ASSERT_EQ(changes ? 1u : 0u, shown.size());
        if (changes) {
            EXPECT_EQ(QString("New sample rate takes effect after you restart Wicket.  "),
                      shown[0].text);
        }
    }
}

TEST_F(OptionsDialogTest, ClosingWithoutOkKeepsEverySettingButThePage) {
    const std::vector<std::pair<const char*, std::function<void(OptionsDialog&)>>> closes = {
        {"Cancel", [](OptionsDialog& d) { d.cancel_button_->click(); }},
        {"Escape", [](OptionsDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](OptionsDialog& d) { d.close(); }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        program_.settings.OPTION_TAB = 0;
        Settings expected = program_.settings;
        expected.OPTION_TAB = 1;
        Show();
        folders_ = {QString("/more/roms")};
        dialog_->add_directory_button_->click();
        dialog_->sample_rate_box_->setCurrentText("8000");
        dialog_->stereo_mix_slider_->setValue(80);
        dialog_->normalize_check_->setChecked(false);
        dialog_->chinese_radio_->setChecked(true);
        dialog_->page_tabs_->setCurrentIndex(1);
        close(*dialog_);
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_EQ(AllSettings(expected), AllSettings(program_.settings));
        EXPECT_TRUE(engine_->Calls().empty());
        EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
    }
}

TEST_F(OptionsDialogTest, DefaultsResetOnlyTheShownPageAndApplyNothing) {
    Settings& s = program_.settings;
    s.ROM_PATH = {"a", "b"};
    s.WAV_PATH = "/srv/music/waves";
    s.USER_WAV_FILENAME = true;
    s.WAV_FILENAME_FORMAT = "%ZIP";
    s.PEAKS = s.NORMALIZE = s.USE_FIXEDVOLUME = s.ALWAYS_LIST_MODE = s.FADEOUT = false;
    s.MINIMIZE_TO_SYSTRAY = s.ATTACH_WINDOW = s.KEEP_SCROLL = false;
    s.HEXADECIMAL = s.RESET_NORMALIZE = s.USE_DEFAULT_TIME = s.FORCE_UPDATE = true;
    s.SAMPLE_RATE = 8000;
    s.STEREO_MIX = 60;
    s.LANGUAGE = Language::CN;
    s.DEFAULT_PLAYTIME = 200000;
    s.FADEOUT_LENGTH = 25000;
    const std::string before = AllSettings(s);
    Show();
    OptionsDialog& d = *dialog_;

    d.page_tabs_->setCurrentIndex(1);
    d.defaults_button_->click();
    EXPECT_TRUE(d.peaks_check_->isChecked());
    EXPECT_FALSE(d.hexadecimal_check_->isChecked());
    EXPECT_TRUE(d.normalize_check_->isChecked());
    EXPECT_FALSE(d.reset_normalize_check_->isChecked());
    EXPECT_TRUE(d.fixed_volume_check_->isChecked());
    EXPECT_TRUE(d.list_mode_check_->isChecked());
    EXPECT_FALSE(d.default_length_check_->isChecked());
    EXPECT_FALSE(d.fade_out_check_->isEnabled());
    EXPECT_TRUE(d.fade_out_check_->isChecked());
    EXPECT_EQ(QTime(0, 0, 10), d.fade_out_length_edit_->time());
    EXPECT_TRUE(d.minimize_to_tray_check_->isChecked());
    EXPECT_TRUE(d.attach_list_window_check_->isChecked());
    EXPECT_EQ(QTime(0, 1, 30), d.default_length_edit_->time());
    EXPECT_TRUE(d.scroll_once_radio_->isChecked());
    // Left as they were:
    EXPECT_EQ(QString("8000"), d.sample_rate_box_->currentText());
    EXPECT_EQ(60, d.stereo_mix_slider_->value());
    EXPECT_TRUE(d.force_update_check_->isChecked());
    EXPECT_TRUE(d.chinese_radio_->isChecked());
    EXPECT_EQ((std::vector<QString>{"a", "b"}), Rows(d.rom_directory_list_));
    EXPECT_EQ(QString("/srv/music/waves"), d.wav_folder_edit_->text());
    EXPECT_EQ(QString("%ZIP"), d.wav_name_pattern_edit_->text());
    EXPECT_TRUE(d.custom_wav_name_check_->isChecked());

    d.page_tabs_->setCurrentIndex(0);
    d.force_update_check_->setChecked(false);
    d.defaults_button_->click();
    EXPECT_EQ((std::vector<QString>{"roms"}), Rows(d.rom_directory_list_));
    EXPECT_FALSE(d.delete_directory_button_->isEnabled());
    EXPECT_EQ(QString("waves"), d.wav_folder_edit_->text());
    EXPECT_EQ(QString("%ORDR %GDSC (%ZIP) [#%TNUM] %SDSC"), d.wav_name_pattern_edit_->text());
    EXPECT_FALSE(d.custom_wav_name_check_->isChecked());
    EXPECT_FALSE(d.wav_name_pattern_edit_->isEnabled());
    EXPECT_FALSE(d.force_update_check_->isChecked());  // the other page is not touched

    EXPECT_EQ(before, AllSettings(s));
    EXPECT_TRUE(engine_->Calls().empty());
}

// A window with the focus, so that leaving wav_name_pattern_edit_ is a real focus change.
void ActivateForTyping(OptionsDialog& dialog) {
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.page_tabs_->setCurrentIndex(0);
}

TEST_F(OptionsDialogTest, LeavingThePatternWithoutPlaceholderPutsTheOldTextBack) {
    program_.settings.USER_WAV_FILENAME = true;
    program_.settings.WAV_FILENAME_FORMAT = "%ZIP-%TNUM";
    Show();
    OptionsDialog& d = *dialog_;
    ActivateForTyping(d);

    d.wav_name_pattern_edit_->setFocus(Qt::TabFocusReason);
    d.wav_name_pattern_edit_->setText("track");
    d.add_directory_button_->setFocus(Qt::TabFocusReason);
    std::vector<MessageBoxes::Shown> shown = MessageBoxes::TakeRecorded();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QString("Syntax Error"), shown[0].caption);
    EXPECT_EQ(QString("Invalid wave file name syntax.  "), shown[0].text);
    EXPECT_EQ(MessageBoxes::Icon::Warning, shown[0].icon);
    EXPECT_EQ(QString("%ZIP-%TNUM"), d.wav_name_pattern_edit_->text());
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.wav_name_pattern_edit_->hasFocus());

    d.wav_name_pattern_edit_->setText("%TNUM");
    d.add_directory_button_->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(MessageBoxes::TakeRecorded().empty());
    EXPECT_EQ(QString("%TNUM"), d.wav_name_pattern_edit_->text());

    // OK by the Enter key never leaves the field: the check runs there too.
    d.wav_name_pattern_edit_->setFocus(Qt::TabFocusReason);
    d.wav_name_pattern_edit_->setText("no placeholder");
    QTest::keyClick(d.wav_name_pattern_edit_, Qt::Key_Return);
    EXPECT_EQ(1u, MessageBoxes::TakeRecorded().size());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ("%ZIP-%TNUM", program_.settings.WAV_FILENAME_FORMAT);
    d.close();
}

TEST_F(OptionsDialogTest, DirectoryRowsMoveAndTheLastOneStays) {
    Show();
    OptionsDialog& d = *dialog_;
    QListWidget& list = *d.rom_directory_list_;
    const QPoint row0 = list.visualItemRect(list.item(0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row0);
    EXPECT_FALSE(d.delete_directory_button_->isEnabled());
    d.DeleteDirectory();  // the handler itself keeps the last row too
    EXPECT_EQ((std::vector<QString>{"roms"}), Rows(&list));

    folders_ = {QString("/b"), QString("/c")};
    d.add_directory_button_->click();
    d.add_directory_button_->click();
    d.add_directory_button_->click();  // cancelled
    EXPECT_EQ((std::vector<QString>{"roms", "/b", "/c"}), Rows(&list));
    EXPECT_TRUE(d.delete_directory_button_->isEnabled());

    list.setCurrentRow(0);
    d.move_up_button_->click();  // the first row cannot go up
    d.move_down_button_->click();
    EXPECT_EQ((std::vector<QString>{"/b", "roms", "/c"}), Rows(&list));
    EXPECT_EQ(1, list.currentRow());
    list.setCurrentRow(2);
    d.move_down_button_->click();  // the last row cannot go down
    d.move_up_button_->click();
    EXPECT_EQ((std::vector<QString>{"/b", "/c", "roms"}), Rows(&list));
    EXPECT_EQ(1, list.currentRow());

    d.delete_directory_button_->click();
    EXPECT_EQ((std::vector<QString>{"/b", "roms"}), Rows(&list));
    d.delete_directory_button_->click();  // nothing selected
    EXPECT_EQ(2, list.count());

    d.ok_button_->click();
    EXPECT_EQ((std::vector<std::string>{"/b", "roms"}), program_.settings.ROM_PATH);
}

TEST_F(OptionsDialogTest, DraggingARowMovesItOntoTheTargetAndOntoItselfChangesNothing) {
    program_.settings.ROM_PATH = {"a", "b", "c"};
    Show();
    QListWidget& list = *dialog_->rom_directory_list_;
    QWidget* surface = list.viewport();
    const auto centre = [&](int row) { return list.visualItemRect(list.item(row)).center(); };
    const Qt::CursorShape shape_before = surface->cursor().shape();

    QTest::mousePress(surface, Qt::LeftButton, {}, centre(1));
    EXPECT_TRUE(dialog_->Dragging());
    EXPECT_EQ(Qt::ForbiddenCursor, surface->cursor().shape());
    QTest::mouseRelease(surface, Qt::LeftButton, {}, centre(1));
    EXPECT_FALSE(dialog_->Dragging());
    EXPECT_EQ((std::vector<QString>{"a", "b", "c"}), Rows(&list));
    EXPECT_EQ(shape_before, surface->cursor().shape());

    QTest::mousePress(surface, Qt::LeftButton, {}, centre(0));
    QTest::mouseMove(surface, centre(2));
    EXPECT_EQ(Qt::DragMoveCursor, surface->cursor().shape());
    QTest::mouseRelease(surface, Qt::LeftButton, {}, centre(2));
    EXPECT_EQ((std::vector<QString>{"b", "c", "a"}), Rows(&list));
    EXPECT_EQ(2, list.currentRow());
    EXPECT_TRUE(list.item(2)->isSelected());
    EXPECT_EQ(shape_before, surface->cursor().shape());

    // Released outside the rows: the drag ends, nothing moves.
    QTest::mousePress(surface, Qt::LeftButton, {}, centre(0));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(5, surface->height() - 2));
    EXPECT_FALSE(dialog_->Dragging());
    EXPECT_EQ((std::vector<QString>{"b", "c", "a"}), Rows(&list));
}

TEST_F(OptionsDialogTest, FolderNamesShowInTheListLanguageAndGoBackUnchanged) {
    const std::string shift_jis = "roms/\x83\x51\x81\x5B\x83\x80";  // "ゲーム" in CP932
    const std::string utf8 = "/music/\xE9\x9F\xB3";                 // "音" in UTF-8
    program_.settings.LANGUAGE = Language::JP;
    program_.settings.ROM_PATH = {shift_jis, utf8};
    program_.settings.WAV_PATH = shift_jis;
    Show();
    EXPECT_EQ(
        (std::vector<QString>{QString::fromUtf8("roms/ゲーム"), QString::fromUtf8("/music/音")}),
        Rows(dialog_->rom_directory_list_));
    EXPECT_EQ(QString::fromUtf8("roms/ゲーム"), dialog_->wav_folder_edit_->text());
    dialog_->ok_button_->click();
    EXPECT_EQ((std::vector<std::string>{shift_jis, utf8}), program_.settings.ROM_PATH);
    EXPECT_EQ(shift_jis, program_.settings.WAV_PATH);
}

TEST_F(OptionsDialogTest, APlayTimeTheEditorCannotShowSurvivesOk) {
    for (const int32_t play_time_ms : {7200000, 500}) {
        SCOPED_TRACE(play_time_ms);
        program_.settings.DEFAULT_PLAYTIME = play_time_ms;
        Show();
        dialog_->ok_button_->click();
        EXPECT_EQ(play_time_ms, program_.settings.DEFAULT_PLAYTIME);
    }
    program_.settings.DEFAULT_PLAYTIME = 90500;  // shown as 1:30, read back as such
    Show();
    dialog_->ok_button_->click();
    EXPECT_EQ(90000, program_.settings.DEFAULT_PLAYTIME);
}

TEST_F(OptionsDialogTest, OpensOnTheRememberedPageAndFollowsTheSwitches) {
    program_.settings.OPTION_TAB = 1;
    program_.settings.USE_DEFAULT_TIME = false;
    OptionsDialog dialog(program_, nullptr);
    dialog.show();
    EXPECT_EQ(1, dialog.page_tabs_->currentIndex());
    EXPECT_FALSE(dialog.fade_out_check_->isEnabled());
    EXPECT_FALSE(dialog.fade_out_length_edit_->isEnabled());
    EXPECT_FALSE(dialog.wav_name_pattern_edit_->isEnabled());
    dialog.default_length_check_->click();
    dialog.custom_wav_name_check_->click();
    EXPECT_TRUE(dialog.fade_out_check_->isEnabled());
    EXPECT_TRUE(dialog.fade_out_length_edit_->isEnabled());
    EXPECT_TRUE(dialog.wav_name_pattern_edit_->isEnabled());
    dialog.close();

    program_.settings.OPTION_TAB = 7;
    OptionsDialog out_of_range(program_, nullptr);
    EXPECT_EQ(0, out_of_range.page_tabs_->currentIndex());
}

TEST_F(OptionsDialogTest, EveryControlAndEveryDirectoryRowHasANameForScreenReaders) {
    program_.settings.ROM_PATH = {"roms", "/data/more roms"};
    Show();
    for (QWidget* control : dialog_->findChildren<QWidget*>()) {
        const bool interactive =
            qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QAbstractItemView*>(control) || qobject_cast<QComboBox*>(control) ||
            qobject_cast<QSlider*>(control) || qobject_cast<QAbstractSpinBox*>(control);
        // Qt's own parts (a spin box's line edit, a tab bar's scroll buttons) are not ours.
        if (!interactive || control->objectName().isEmpty() ||
            control->objectName().startsWith("qt_"))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(nullptr, accessible) << control->objectName().toStdString();
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << control->objectName().toStdString();
    }
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(dialog_->rom_directory_list_);
    std::vector<QString> names;
    for (int i = 0; i < list->childCount(); ++i)
        if (list->child(i)->role() == QAccessible::ListItem)
            names.push_back(list->child(i)->text(QAccessible::Name));
    EXPECT_EQ((std::vector<QString>{"roms", "/data/more roms"}), names);
    dialog_->close();
}

}  // namespace
