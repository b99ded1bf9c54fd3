// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "lists/track_list_delegate.h"
#include "model/program.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QListView;
class QMenu;
class QAction;
class QSizeGrip;
class QToolButton;
class TrackListModel;

// The "Track List" window: the current game's TrackList as owner-drawn rows,
// the playing entry in bold, a status strip with the output level, the
// clipping warning and a reload button. The transport keys of the player
// window work here too, sharing its key debounce (PlayerState::LastKeyTick).
class TrackListWindow : public QWidget {
    Q_OBJECT

public:
    TrackListWindow(Program& program, QWidget* owner);
    ~TrackListWindow() override;

    // Scrolls the list so that `row` can be seen; a negative row or an empty
    // list changes nothing.
    void MakeVisible(int32_t row);
    // Load_List refilled the TrackList: one row per entry again, none selected.
    void RefreshRows();
    // ListPosition or HEXADECIMAL changed: every row is drawn again.
    void RepaintList();
    // Selects `row`; -1 (or a row that does not exist) selects none.
    void SelectRow(int32_t row);
    int32_t SelectedRow() const;  // -1: none
    // The list takes the keyboard focus.
    void FocusList();
    // Plays the selected entry if it is a song and a game with its list is
    // ready: sets ListPosition and CurrentSong, then StartSong. The player
    // window calls this for Enter while a list is loaded.
    void PlayChosenRow();
    // Puts `grip` (taken over) in the place of the plain size grip, for a
    // grip that snaps the edges it moves.
    void SetSizeGrip(QSizeGrip* grip);
    // A track list file that could not be read, shown over this window.
    void ShowListError(const QString& message);

signals:
    // The player's keys and actions, asked for from this window.
    void loadRequested();  // opens the ROM browser and loads the chosen game
    void playRequested();
    void pauseRequested();
    void stopRequested();
    void nextRequested();
    void previousRequested();
    void listModeToggleRequested();  // as the list mode icon
    void autoMoveToggleRequested();  // as the auto-advance icon
    void closeMainRequested();       // close the player window and end the program
    void focusMainRequested();       // the player window takes the keyboard focus
    void songStartRequested(int32_t song);
    // A reload with ALWAYS_LIST_MODE: list mode follows whether a list loaded.
    void listModeRequested(bool on);
    void listReloaded();  // the list file was read again
    // "Export songs..." from the list's menu; `selected_row` -1 for none.
    void exportRequested(int32_t selected_row);

public:
    // gain_label_: normalization gain or fixed volume.
    void SetStatusText(const QString& text);
    // clip_warning_label_: "Wave Clipped" until clicked or cleared at the next game load.
    void ShowWaveClipped();
    void ClearWaveClipped();

    // Theme colours: LW_BGCOLOR and LW_FONTCOLOR, LW_PLAYINGCOLOR, LW_SELCOLOR,
    // and MW_FRAMECOLOR for list_frame_.
    void SetListColors(const QColor& background, const QColor& font);
    void SetPlayingColor(const QColor& color);
    void SetSelColor(const QColor& color);
    void SetFrameColor(const QColor& color);

    // Called with the proposed frame rectangle while the window is dragged by
    // its free surface; it may change it (snapping).
    void SetMovingHandler(std::function<void(QRect&)> handler);

    // Measured in the list font at creation.
    int DigitWidth() const { return digit_width_px_; }
    int RowHeight() const { return row_height_px_; }

    // Handlers.
    void ReloadList();
    // The window sees keys before the list; true when the key was used or
    // swallowed.
    bool HandleListKey(QKeyEvent* event);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Initialize();
    void CreateControls();
    void ApplyListFont();
    void CreateListMenu();
    bool ExportOffered() const;
    int32_t TopRow() const;

    Program& program_;
    QWidget* owner_;
    TrackListModel* model_ = nullptr;
    TrackListDelegate* delegate_ = nullptr;
    int digit_width_px_ = 0;
    int row_height_px_ = 0;
    bool moving_ = false;
    QPoint move_offset_;  // pointer position inside the frame while moving
    std::function<void(QRect&)> moving_handler_;

public:
    // Controls; each one's objectName is its member's name (tests find them by it).
    QFrame* list_frame_ = nullptr;     // frame around the list, MW_FRAMECOLOR
    QListView* track_view_ = nullptr;  // one owner-drawn row per TrackList entry
    QToolButton* reload_button_ = nullptr;
    QLabel* gain_label_ = nullptr;          // normalization gain or fixed volume
    QLabel* clip_warning_label_ = nullptr;  // "Wave Clipped"
    QSizeGrip* size_grip_ = nullptr;
    QMenu* list_menu_ = nullptr;        // the list's context menu
    QAction* export_action_ = nullptr;  // "Export songs..."
};
