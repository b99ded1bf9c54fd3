#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "catalogue/rom_browser_window.h"
#include "player/readout_widget.h"
#include "player_fixture.h"
#include "settings/options_dialog.h"

namespace {

using S = std::vector<std::string>;

// "name caption" per item, "-" per separator.
S MenuItems(const QMenu* menu) {
    S items;
    for (const QAction* item : menu->actions())
        items.push_back(item->isSeparator()
                            ? "-"
                            : item->objectName().toStdString() + " " + item->text().toStdString());
    return items;
}

TEST_F(PlayerTest, MenusHoldTheirItemsInOrder) {
    EXPECT_EQ((S{"popTheme &Theme", "Options1 &Options...", "-", "HexadecimalNumber1 &Hex Number",
                 "-", "popNormalize &Normalize Output", "popAlbumMode &List Mode",
                 "popAutoMove Auto &Move On"}),
              MenuItems(player_->findChild<QMenu*>("PopupMenu1")));
    EXPECT_EQ(
        (S{"popPrevious P&revious", "popPlay P&lay", "popPause P&ause", "popStop &Stop",
           "popNext &Next", "-", "popLoad &Load", "popOptions &Options...", "-", "popExit E&xit"}),
        MenuItems(player_->findChild<QMenu*>("PopupMenu2")));
    EXPECT_NE(nullptr, player_->findChild<QMenu*>("popTheme"));
}

// One colour per icon cell, so that a picture shows which cell it came from.
QImage ColouredIconStrip() {
    QImage strip(132, 28, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int cell = 0; cell < 6; ++cell)
        painter.fillRect(cell * 22, 0, 22, 28, QColor(40 * cell + 10, 0, 0));
    return strip;
}

int ShownCell(const QLabel* image) {
    return (image->pixmap().toImage().pixelColor(11, 14).red() - 10) / 40;
}

TEST_F(PlayerTest, SwitchClicksFlipTheSettingsMenuChecksAndIcons) {
    player_->IconStrip = ColouredIconStrip();
    settings().NORMALIZE = true;
    player_->SetNormalize(true);
    player_->SetAutoMove(true);
    engine_->calls.clear();

    QTest::mouseClick(player_->Image1, Qt::LeftButton);
    EXPECT_FALSE(state().Normalizing);
    EXPECT_FALSE(settings().NORMALIZE);
    EXPECT_FALSE(player_->popNormalize->isChecked());
    EXPECT_EQ(1, ShownCell(player_->Image1));
    EXPECT_EQ(S{"option 3 0"}, TakeCalls());
    EXPECT_EQ(QString("Fixed Volume: --- %"), list_view_.gain_text);
    player_->popNormalize->trigger();
    EXPECT_TRUE(state().Normalizing);
    EXPECT_TRUE(player_->popNormalize->isChecked());
    EXPECT_EQ(0, ShownCell(player_->Image1));
    EXPECT_EQ(QString("Normaliation Gain: --- %"), list_view_.gain_text);

    QTest::mouseClick(player_->Image3, Qt::LeftButton);
    EXPECT_FALSE(settings().AUTO_MOVE_ON);
    EXPECT_FALSE(player_->popAutoMove->isChecked());
    EXPECT_EQ(5, ShownCell(player_->Image3));
    player_->popAutoMove->trigger();
    EXPECT_TRUE(settings().AUTO_MOVE_ON);
    EXPECT_EQ(4, ShownCell(player_->Image3));

    const bool hex = settings().HEXADECIMAL;
    QTest::mouseClick(player_->PaintBox1, Qt::LeftButton);
    EXPECT_EQ(!hex, settings().HEXADECIMAL);
    EXPECT_EQ(!hex, player_->HexadecimalNumber1->isChecked());
    player_->HexadecimalNumber1->trigger();
    EXPECT_EQ(hex, settings().HEXADECIMAL);
    EXPECT_EQ(hex, player_->HexadecimalNumber1->isChecked());
}

TEST_F(PlayerTest, ListModeSwitchesOnlyWithALoadedList) {
    player_->IconStrip = ColouredIconStrip();
    settings().ALWAYS_LIST_MODE = true;
    player_->SetListMode(false);
    EXPECT_FALSE(player_->popAlbumMode->isEnabled());
    EXPECT_TRUE(player_->popAlbumMode->isChecked());  // shows the setting while no list is loaded

    QTest::mouseClick(player_->Image2, Qt::LeftButton);
    QTest::keyClick(player_.get(), Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_FALSE(state().ListMode);
    EXPECT_TRUE(settings().ALWAYS_LIST_MODE);
    EXPECT_EQ(3, ShownCell(player_->Image2));

    state().ListLoaded = true;
    QTest::mouseClick(player_->Image2, Qt::LeftButton);
    EXPECT_TRUE(state().ListMode);
    EXPECT_TRUE(player_->popAlbumMode->isEnabled());
    EXPECT_TRUE(player_->popAlbumMode->isChecked());
    EXPECT_EQ(2, ShownCell(player_->Image2));
    QTest::keyClick(player_.get(), Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_FALSE(state().ListMode);
    EXPECT_FALSE(settings().ALWAYS_LIST_MODE);
    EXPECT_FALSE(player_->popAlbumMode->isChecked());
}

TEST_F(PlayerTest, TrayMenuEnablesTransportWithAGameAndLoadOrOptionsByTheOpenWindows) {
    auto* browser = new TForm3(*program_, player_.get());
    auto* options = new TForm4(*program_, player_.get());
    player_->SetWindows(nullptr, browser, options, nullptr);

    player_->PopupMenu2Popup();
    for (QAction* item : {player_->popPrevious, player_->popPlay, player_->popPause,
                          player_->popStop, player_->popNext})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(player_->popLoad->isEnabled());
    EXPECT_TRUE(player_->popOptions->isEnabled());

    SetPlaying(3);
    player_->popOptions->trigger();  // shown without blocking
    player_->PopupMenu2Popup();
    for (QAction* item : {player_->popPrevious, player_->popPlay, player_->popPause,
                          player_->popStop, player_->popNext})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_FALSE(player_->popLoad->isEnabled());
    EXPECT_TRUE(player_->popOptions->isEnabled());
    options->hide();

    browser->show();
    player_->PopupMenu2Popup();
    EXPECT_TRUE(player_->popLoad->isEnabled());
    EXPECT_FALSE(player_->popOptions->isEnabled());
    browser->hide();

    player_->popNext->trigger();
    EXPECT_EQ(4, state().CurrentSong);
}

}  // namespace
