// The player window's context menu and tray menu, and the clicks on its
// switch icons and song-number display.
#include <QAction>
#include <QLabel>
#include <QToolButton>

#include "catalogue/rom_browser_window.h"
#include "player/player_window.h"
#include "player/switch_icon.h"
#include "settings/options_dialog.h"

namespace {

QAction* AddItem(QMenu* menu, const char* name, const char* caption, bool checkable = false) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setCheckable(checkable);
    return item;
}

}  // namespace

void TForm1::CreateTransportControls() {
    popTheme = PopupMenu1->addMenu("&Theme");
    popTheme->setObjectName("popTheme");
    popTheme->menuAction()->setObjectName("popTheme");
    Options1 = AddItem(PopupMenu1, "Options1", "&Options...");
    PopupMenu1->addSeparator();
    HexadecimalNumber1 = AddItem(PopupMenu1, "HexadecimalNumber1", "&Hex Number", true);
    PopupMenu1->addSeparator();
    popNormalize = AddItem(PopupMenu1, "popNormalize", "&Normalize Output", true);
    popNormalize->setChecked(state_.Normalizing);
    popAlbumMode = AddItem(PopupMenu1, "popAlbumMode", "&List Mode", true);
    popAutoMove = AddItem(PopupMenu1, "popAutoMove", "Auto &Move On", true);
    connect(Options1, &QAction::triggered, this, &TForm1::Options1Click);
    connect(HexadecimalNumber1, &QAction::triggered, this, &TForm1::HexadecimalNumber1Click);
    connect(popNormalize, &QAction::triggered, this, &TForm1::Image1Click);
    connect(popAlbumMode, &QAction::triggered, this, &TForm1::Image2Click);
    connect(popAutoMove, &QAction::triggered, this, &TForm1::Image3Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    popPrevious = AddItem(PopupMenu2, "popPrevious", "P&revious");
    popPlay = AddItem(PopupMenu2, "popPlay", "P&lay");
    popPause = AddItem(PopupMenu2, "popPause", "P&ause");
    popStop = AddItem(PopupMenu2, "popStop", "&Stop");
    popNext = AddItem(PopupMenu2, "popNext", "&Next");
    PopupMenu2->addSeparator();
    popLoad = AddItem(PopupMenu2, "popLoad", "&Load");
    popOptions = AddItem(PopupMenu2, "popOptions", "&Options...");
    PopupMenu2->addSeparator();
    popExit = AddItem(PopupMenu2, "popExit", "E&xit");
    connect(popPrevious, &QAction::triggered, this, &TForm1::popPreviousClick);
    connect(popPlay, &QAction::triggered, this, &TForm1::popPlayClick);
    connect(popPause, &QAction::triggered, this, &TForm1::popPauseClick);
    connect(popStop, &QAction::triggered, this, &TForm1::popStopClick);
    connect(popNext, &QAction::triggered, this, &TForm1::popNextClick);
    connect(popLoad, &QAction::triggered, this, &TForm1::popLoadClick);
    connect(popOptions, &QAction::triggered, this, &TForm1::popOptionsClick);
    connect(popExit, &QAction::triggered, this, &TForm1::popExitClick);
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TForm1::PopupMenu2Popup);

    connect(Image1, &SwitchIcon::clicked, this, &TForm1::Image1Click);
    connect(Image2, &SwitchIcon::clicked, this, &TForm1::Image2Click);
    connect(Image3, &SwitchIcon::clicked, this, &TForm1::Image3Click);
}

void TForm1::Options1Click() {
    if (options_dialog_) options_dialog_->exec();
}

void TForm1::popOptionsClick() {
    if (options_dialog_) options_dialog_->show();
}

void TForm1::PopupMenu2Popup() {
    const bool game_ready = btnPlay->isEnabled();
    for (QAction* item : {popPrevious, popPlay, popPause, popStop, popNext})
        item->setEnabled(game_ready);
    popLoad->setEnabled(!(options_dialog_ && options_dialog_->isVisible()));
    popOptions->setEnabled(!(rom_browser_ && rom_browser_->isVisible()));
}

void TForm1::popLoadClick() { btnLoadClick(); }
void TForm1::popPreviousClick() { btnPrevClick(); }
void TForm1::popPlayClick() { btnPlayClick(); }
void TForm1::popPauseClick() { btnPauseClick(); }
void TForm1::popStopClick() { btnStopClick(); }
void TForm1::popNextClick() { btnNextClick(); }

void TForm1::popExitClick() {
    TrayRemove();
    raise();
    activateWindow();
    RequestClose();
}
