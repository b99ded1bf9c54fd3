// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "catalogue/rom_list_model.h"
#include "find_widget.h"
#include "lists/track_list_model.h"
#include "player/display_panel.h"
#include "player/readout_widget.h"
#include "player/song_readout.h"
#include "player/switch_icon.h"
#include "player/volume_knob.h"
#include "player/volume_mapping.h"
#include "player/volume_panel.h"
#include "player_fixture.h"

namespace {

// Builds on PlayerTest's player window. Reader records a failure when a widget has no accessible
// interface but still returns null, so callers assert before using the result.
class Accessibility : public PlayerTest {
protected:
    // The offscreen platform has no accessibility bridge, so what is
    // announced cannot be seen here; what a reader asks for can.
    static QAccessibleInterface* Reader(QObject* control) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        EXPECT_NE(nullptr, face);
        return face;
    }
};

TEST_F(Accessibility, ReadoutsNameWhatTheyShow) {
    // Each case sets the song, status glyph, number base and list language. It then gives the name
    // the digit readout must read and a piece the title line must contain.
    struct Case {
        const char* what;
        int32_t song;
        int32_t glyph;
        bool hexadecimal;
        Language language;
        const char* digits;
        QString title_part;
    };
    // "タイトル" in the Japanese list encoding.
    const std::string jp_title = "\x83\x5e\x83\x43\x83\x67\x83\x8b";
    const Case cases[] = {
        {"no song", -1, kGlyphStopped, false, Language::EN, "no song, stopped, 01:23", {}},
        {"playing", 5, kGlyphPlaying, false, Language::EN, "Song 005, playing, 01:23", "Stage"},
        {"paused", 5, kGlyphPaused, false, Language::EN, "Song 005, paused, 01:23", "Stage"},
        {"stopped", 5, kGlyphStopped, false, Language::EN, "Song 005, stopped, 01:23", "Stage"},
        {"hex", 26, kGlyphPlaying, true, Language::EN, "Song 0x1a, playing, 01:23", "Boss"},
        {"JP title", 7, kGlyphPlaying, false, Language::JP, "Song 007, playing, 01:23",
         QString::fromUtf8("タイトル")},
    };
    // Songs 5, 26 and 7 have entries, the last with a CP932 title. Song -1 has none, so its title
    // line is empty.
    program_->track_list = {
        {5, "005", "Stage", 0}, {26, "026", "Boss", 0}, {7, "007", jp_title, 0}};
    state().ListLoaded = true;
    Find<QLabel>(*player_, "zip_label_")->setText("abc");
    state().Minutes = "01";
    state().Seconds = "23";

    // Both readouts report the StaticText role; the digit readout's name spells out number, state
    // and time.
    QAccessibleInterface* digits = Reader(Find<ReadoutWidget>(*player_, "song_readout_"));
    QAccessibleInterface* line = Reader(Find<ReadoutWidget>(*player_, "song_title_line_"));
    ASSERT_TRUE(digits && line);
    EXPECT_EQ(QAccessible::StaticText, digits->role());
    EXPECT_EQ(QAccessible::StaticText, line->role());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().LANGUAGE = c.language;
        settings().HEXADECIMAL = c.hexadecimal;
        state().CurrentSong = c.song;
        state().StatusGlyph = c.glyph;
        // The digits and the title are redrawn for this case's state before the names are read.
        player_->RedrawDigits();
        player_->ShowSongName(c.song);
        // Hex mode shows song 26 as 0x1a in place of the three-digit 026.
        EXPECT_EQ(QString(c.digits), digits->text(QAccessible::Name));
        // The title line's name must equal the display panel's readout title, so a reader hears
        // what the panel shows.
        EXPECT_EQ(Find<DisplayPanel>(*player_, "display_panel_")->Readout().Title(),
                  line->text(QAccessible::Name));
        if (c.title_part.isEmpty())
            EXPECT_EQ(QString(), line->text(QAccessible::Name));
        else
            EXPECT_TRUE(line->text(QAccessible::Name).contains(c.title_part))
                << line->text(QAccessible::Name).toStdString();
    }
}

TEST_F(Accessibility, SwitchesAreCheckBoxesThatFollowAndChangeTheSettings) {
    struct Case {
        SwitchIcon* icon;
        const char* name;
        std::function<void(bool)> set;
        std::function<bool()> setting;
    };
    // A loaded list keeps the list mode switch enabled; without one the switch is disabled, as the
    // next test shows.
    state().ListLoaded = true;
    const Case cases[] = {
        {Find<SwitchIcon>(*player_, "normalize_switch_"), "Normalization",
         [&](bool on) { player_->SetNormalize(on); }, [&] { return state().Normalizing; }},
        {Find<SwitchIcon>(*player_, "list_mode_switch_"), "List mode",
         [&](bool on) { player_->SetListMode(on); }, [&] { return state().ListMode; }},
        {Find<SwitchIcon>(*player_, "auto_move_switch_"), "Auto advance",
         [&](bool on) { player_->SetAutoMove(on); }, [&] { return settings().AUTO_MOVE_ON; }},
    };
    // For each switch, the role and the name are checked, then the checked state after the switch
    // is set both ways through the player.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* box = Reader(c.icon);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(QAccessible::CheckBox, box->role());
        EXPECT_EQ(QString(c.name), box->text(QAccessible::Name));
        for (const bool on : {true, false}) {
            c.set(on);
            EXPECT_TRUE(box->state().checkable);
            EXPECT_EQ(on, bool(box->state().checked));
            EXPECT_FALSE(box->state().disabled);
        }
        QAccessibleActionInterface* actions = box->actionInterface();
        ASSERT_NE(nullptr, actions);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        // The loop left the switch off, so toggle turns the setting on; the press action then
        // flips it back off.
        actions->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(c.setting());
        EXPECT_TRUE(box->state().checked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(c.setting());
    }
}

// With no list loaded, the switch reports disabled and its toggle action leaves ListMode off.
TEST_F(Accessibility, ListModeWithoutATrackListIsUnavailable) {
    state().ListLoaded = false;
    player_->SetListMode(false);
    QAccessibleInterface* box = Reader(Find<SwitchIcon>(*player_, "list_mode_switch_"));
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->state().disabled);
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(state().ListMode);
    EXPECT_FALSE(box->state().checked);
}

// The knob reports a range of 0 to 100 percent for a volume of 0 to 65535.
TEST_F(Accessibility, VolumeIsASliderInPercent) {
    QAccessibleInterface* slider = Reader(Find<VolumeKnob>(*player_, "volume_knob_"));
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(QAccessible::Slider, slider->role());
    EXPECT_EQ(QString("Volume"), slider->text(QAccessible::Name));
    QAccessibleValueInterface* value = slider->valueInterface();
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(0, value->minimumValue().toInt());
    EXPECT_EQ(100, value->maximumValue().toInt());

    const struct {
        int32_t volume;
        int percent;
    } cases[] = {{0, 0}, {32768, 50}, {65535, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        Find<VolumeKnob>(*player_, "volume_knob_")->PlaceForVolume(c.volume);
        EXPECT_EQ(c.percent, value->currentValue().toInt());
        EXPECT_EQ(QString("%1 %").arg(c.percent), slider->text(QAccessible::Value));
        EXPECT_TRUE(Find<VolumeKnob>(*player_, "volume_knob_")
                        ->toolTip()
                        .startsWith(QString("Volume: %1%").arg(c.percent)));
    }

    // Setting the value moves the volume as a drag there would.
    value->setCurrentValue(50);
    EXPECT_EQ(32768, Find<VolumePanel>(*player_, "volume_panel_")->Volume());
    EXPECT_EQ(50, value->currentValue().toInt());
    value->setCurrentValue(250);
    EXPECT_EQ(65535, Find<VolumePanel>(*player_, "volume_panel_")->Volume());
    slider->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_LT(Find<VolumePanel>(*player_, "volume_panel_")->Volume(), 65535);
}

// The knob takes Tab focus. From 50 percent, each Right or Left key moves it 2 percent, so one
// Right gives 52 and two Lefts then give 48. End and Home jump to full and zero volume.
TEST_F(Accessibility, VolumeKnobTakesArrowKeysWhenFocused) {
    EXPECT_TRUE(Find<VolumeKnob>(*player_, "volume_knob_")->focusPolicy() & Qt::TabFocus);
    Find<VolumeKnob>(*player_, "volume_knob_")->PlaceForVolume(32768);
    QTest::keyClick(Find<VolumeKnob>(*player_, "volume_knob_"), Qt::Key_Right);
    EXPECT_EQ(52, Find<VolumeKnob>(*player_, "volume_knob_")->Percent());
    // The volume follows the knob: it is what VolumeForKnobLeft gives for position 26 of the
    // knob's travel.
    EXPECT_EQ(VolumeForKnobLeft(26, Find<VolumeKnob>(*player_, "volume_knob_")->Travel()),
              Find<VolumePanel>(*player_, "volume_panel_")->Volume());
    QTest::keyClick(Find<VolumeKnob>(*player_, "volume_knob_"), Qt::Key_Left);
    QTest::keyClick(Find<VolumeKnob>(*player_, "volume_knob_"), Qt::Key_Left);
    EXPECT_EQ(48, Find<VolumeKnob>(*player_, "volume_knob_")->Percent());
    QTest::keyClick(Find<VolumeKnob>(*player_, "volume_knob_"), Qt::Key_End);
    EXPECT_EQ(65535, Find<VolumePanel>(*player_, "volume_panel_")->Volume());
    QTest::keyClick(Find<VolumeKnob>(*player_, "volume_knob_"), Qt::Key_Home);
    EXPECT_EQ(0, Find<VolumePanel>(*player_, "volume_panel_")->Volume());
    // Up and Down stay the window's volume keys.
    QTest::keyClick(Find<VolumeKnob>(*player_, "volume_knob_"), Qt::Key_Up);
    // Up from zero raises the volume to 2048 rather than moving the knob by 2 percent.
    EXPECT_EQ(2048, Find<VolumePanel>(*player_, "volume_panel_")->Volume());
}

// The mute button is checkable and starts unchecked, and its toggle action mutes the volume panel.
TEST_F(Accessibility, MuteIsAToggleAndEveryPictureButtonHasItsHintAsName) {
    QAccessibleInterface* mute = Reader(Find<QToolButton>(*player_, "mute_button_"));
    ASSERT_NE(nullptr, mute);
    EXPECT_EQ(QString("Mute"), mute->text(QAccessible::Name));
    EXPECT_TRUE(mute->state().checkable);
    EXPECT_FALSE(mute->state().checked);
    mute->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(Find<VolumePanel>(*player_, "volume_panel_")->Muted());
    EXPECT_TRUE(mute->state().checked);

    // The record button's toggle starts and ends WAV logging as its click does.
    SetPlaying(5);
    QAccessibleActionInterface* record =
        Reader(Find<QToolButton>(*player_, "record_button_"))->actionInterface();
    // With song 5 playing, each toggle of the record button flips WavLogging.
    record->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(state().WavLogging);
    record->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(state().WavLogging);

    // Every tool button in the player must carry a non-empty name; the play button's name includes
    // its key.
    for (QToolButton* button : player_->findChildren<QToolButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        QAccessibleInterface* face = Reader(button);
        ASSERT_NE(nullptr, face);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(QString("Play (X key)"),
              Reader(Find<QToolButton>(*player_, "play_button_"))->text(QAccessible::Name));
}

TEST_F(Accessibility, RomBrowserRowsReadAsTextWithTheirStatus) {
    // Each game's Index equals its position, so row r reads as Game r; only the OK game has a
    // list.
    GameCatalogue catalogue;
    const struct {
        RomStatus status;
        bool has_list;
        const char* description;
        const char* list;
    } cases[] = {{RomStatus::OK, true, "OK", "list"},
                 {RomStatus::Missing, false, "missing", ""},
                 {RomStatus::Problem, false, "has a problem", ""}};
    for (const auto& c : cases) {
        GameRecord game;
        game.Index = catalogue.GameCount();
        game.Desc = "Game " + std::to_string(game.Index);
        game.Year = "1990";
        game.Zip = "zip" + std::to_string(game.Index);
        game.Maker = "Maker";
        game.System = "PSG board";
        game.Status = c.status;
        game.HasList = c.has_list;
        catalogue.games.push_back(game);
    }
    RomListModel model(catalogue, Language::EN);
    // The display list shows games 0, 1 and 2 in that order.
    model.SetDisplayList({0, 1, 2});
    QTreeView view;
    view.setModel(&model);
    view.resize(600, 200);
    view.show();
    QAccessibleInterface* table = Reader(&view);
    ASSERT_NE(nullptr, table);
    ASSERT_NE(nullptr, table->tableInterface());
    // Column 0 carries the status as its description: OK, missing or has a problem. Columns 1 to 5
    // are year, zip, maker, system and the list mark.
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto cell = [&](int column) { return table->tableInterface()->cellAt(row, column); };
        ASSERT_NE(nullptr, cell(0));
        EXPECT_EQ(QString("Game %1").arg(row), cell(0)->text(QAccessible::Name));
        EXPECT_EQ(QString(cases[row].description), cell(0)->text(QAccessible::Description));
        EXPECT_EQ(QString("1990"), cell(1)->text(QAccessible::Name));
        EXPECT_EQ(QString("zip%1").arg(row), cell(2)->text(QAccessible::Name));
        EXPECT_EQ(QString("Maker"), cell(3)->text(QAccessible::Name));
        EXPECT_EQ(QString("PSG board"), cell(4)->text(QAccessible::Name));
        EXPECT_EQ(QString(cases[row].list), cell(5)->text(QAccessible::Name));
    }
}

TEST_F(Accessibility, TrackListRowsReadAsNumberAndTitleAndSayWhichPlays) {
    // The first entry, with song -1, is a comment row; ListPosition 1 marks the second row as the
    // one playing.
    program_->track_list = {{-1, "", "-- Stage music --", 0}, {5, "005", "Stage", 0}};
    state().ListPosition = 1;
    TrackListModel model(program_->track_list, state(), settings());
    QListView view;
    view.setModel(&model);
    view.show();
    QAccessibleInterface* list = Reader(&view);
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, list->tableInterface());
    QAccessibleInterface* comment = list->tableInterface()->cellAt(0, 0);
    QAccessibleInterface* song = list->tableInterface()->cellAt(1, 0);
    ASSERT_TRUE(comment && song);
    // A comment row reads its text alone with no description. A song row reads its number and
    // title, and the playing row says playing.
    EXPECT_EQ(QString("-- Stage music --"), comment->text(QAccessible::Name));
    EXPECT_EQ(QString(), comment->text(QAccessible::Description));
    EXPECT_EQ(QString("005 Stage"), song->text(QAccessible::Name));
    EXPECT_EQ(QString("playing"), song->text(QAccessible::Description));
}

}  // namespace
