// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QImage>
#include <memory>

#include "platform/language.h"
#include "player/theme_applier.h"

class QLabel;
class ReadoutWidget;
class SongReadout;
class SwitchIcon;
struct GameRecord;

// The player window's display panel: the song read-out and title line, the
// loaded game's details under their captions, the three mode switches and
// the boxes and background picture they lie on. Each control's objectName is
// its member's name (tests find them by it).
class DisplayPanel : public QFrame {
    Q_OBJECT

public:
    explicit DisplayPanel(QWidget& window);
    ~DisplayPanel() override;

    // The loaded game's title and details, decoded for `language`.
    void ShowGame(const GameRecord& game, Language language);
    QString ZipName() const;  // as shown under "File:"
    // The title and song lines' faces and places for `language`.
    void ApplyLanguage(Language language);

    // The song number display and the title line, drawn on this panel.
    SongReadout& Readout() const { return *readout_; }
    // What a theme paints here; the meter's strip is not the panel's.
    ThemedParts ThemedSurfaces();

    // The switch icons' six 22 x 28 cells (on, off for normalization, list
    // mode, automatic advance); the Show functions draw from it.
    void SetIconStrip(const QImage& strip);
    const QImage& IconStrip() const { return icon_strip_; }
    void ShowNormalize(bool on);
    // List mode takes clicks only with a track list.
    void ShowListMode(bool on, bool operable);
    void ShowAutoMove(bool on);
    // The pointer over the list mode switch says whether a click does anything.
    void SetListModeClickable(bool clickable);

signals:
    void normalizeClicked();
    void listModeClicked();
    void autoMoveClicked();

private:
    void CreateDetails();
    void DrawSwitch(SwitchIcon* icon, int32_t cell_x);

    QLabel* background_image_ = nullptr;
    QFrame* info_box_ = nullptr;
    QFrame* level_box_ = nullptr;
    QFrame* title_box_ = nullptr;
    SwitchIcon* normalize_switch_ = nullptr;
    SwitchIcon* list_mode_switch_ = nullptr;
    SwitchIcon* auto_move_switch_ = nullptr;
    ReadoutWidget* song_readout_ = nullptr;  // song number, status glyph and time
    QLabel* game_title_label_ = nullptr;
    ReadoutWidget* song_title_line_ = nullptr;
    QLabel* maker_caption_ = nullptr;     // "Manufacturer:"
    QLabel* system_caption_ = nullptr;    // "System:"
    QLabel* hardware_caption_ = nullptr;  // "Hard:"
    QLabel* file_caption_ = nullptr;      // "File:"
    QLabel* parent_caption_ = nullptr;    // "Parent:"
    QLabel* maker_label_ = nullptr;
    QLabel* system_label_ = nullptr;
    QLabel* hardware_label_ = nullptr;
    QLabel* zip_label_ = nullptr;
    QLabel* parent_label_ = nullptr;
    std::unique_ptr<SongReadout> readout_;
    QImage icon_strip_;  // see SetIconStrip
};
