// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QDialog>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

#include "model/program.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTimeEdit;
class QToolButton;
enum class StoredOnOk;

// Asks the user for a folder, starting in `start`, under the title `title`.
// Nothing when the user cancels.
using FolderPicker = std::function<std::optional<QString>(QWidget* parent, const QString& start,
                                                          const QString& title)>;

// The "Options" dialog: created once, hidden, and filled from Settings every
// time it is shown. OK copies the controls into Settings; Cancel, Escape and
// the close box drop the edits. Every close remembers the page in OPTION_TAB.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    OptionsDialog(Program& program, QWidget* owner);
    ~OptionsDialog() override;

    // The folder picker is QFileDialog::getExistingDirectory unless replaced.
    void SetFolderPicker(FolderPicker picker);

    // Handlers.
    void AcceptOptions();
    void RestoreDefaults();
    void AddDirectory();
    void DeleteDirectory();
    void MoveDirectoryUp();
    void MoveDirectoryDown();
    void BrowseWavFolder();
    void EnableCustomWavName();
    void EnableDefaultLength();
    void ShowStereoMix();
    // The pattern check when the pattern edit is left; false when the pattern
    // was refused (the message was shown and the text it had on entry put back).
    bool CheckWavNamePattern();

    // Whether a directory row is being dragged, and which.
    bool Dragging() const { return drag_row_ >= 0; }
    int DragRow() const { return drag_row_; }

signals:
    // What OK changed that the player applies, in the order it is applied.
    // ROM_PATH and the WAV fields are written: the engine's event handler
    // reads a published copy of them, which has to be made again.
    void pathsApplied();
    void normalizeChosen(bool on);
    void listModeChosen(bool on);
    void hexNumberChosen(bool on);  // HEXADECIMAL is stored; the numbers are drawn again
    // MINIMIZE_TO_SYSTRAY is off: a program hidden in the notification area
    // comes back to the taskbar, minimised.
    void minimizeToTrayTurnedOff();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateDirectoriesPage();
    QWidget* CreateMiscPage();
    void PrepareForShowing();
    void PlaceOnMainWindowMonitor();
    void FillControls();
    void SetDirectoryRows(const std::vector<std::string>& directories);
    void AddDirectoryRow(const std::string& directory);
    void UpdateDeleteButton();
    void SetWavFolder(const std::string& folder);
    void SwapWithRow(int offset);
    void BeginDirectoryDrag(const QPoint& position);
    void DragDirectory(const QPoint& position);
    void EndDirectoryDrag(const QPoint& position);
    void ApplySettings();
    // Stores the flags of the check boxes that OK stores at the step `when`.
    void StoreFlags(StoredOnOk when);

    Program& program_;
    FolderPicker pick_folder_;

    // Remembered at every showing, for the restart notice.
    int32_t shown_sample_rate_ = 0;
    Language shown_language_ = Language::EN;
    // What the two text edits held when filled, as bytes and as shown, so
    // that unedited texts go back byte for byte.
    std::string wav_folder_bytes_;
    std::string pattern_bytes_;
    QString pattern_shown_;
    // The default play time as shown, and the value behind it when the editor
    // cannot show it (an hour or more, or under a second).
    QTime play_time_shown_;
    std::optional<int32_t> play_time_kept_ms_;
    // The pattern edit's text when it received the focus.
    QString pattern_entered_text_;
    // The row being dragged (-1 for none), its text and the pointer shape to
    // restore.
    int drag_row_ = -1;
    QString drag_text_;
    QCursor drag_saved_cursor_;

public:
    // Controls; each one's objectName is its member's name (tests find them by it).
    QTabWidget* page_tabs_ = nullptr;  // pages "Directories" and "Misc."
    QPushButton* ok_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    QPushButton* defaults_button_ = nullptr;
    // Page "Directories"
    QListWidget* rom_directory_list_ = nullptr;  // ROM directories in search order, owner-drawn
    QPushButton* add_directory_button_ = nullptr;
    QPushButton* delete_directory_button_ = nullptr;
    QToolButton* move_up_button_ = nullptr;
    QToolButton* move_down_button_ = nullptr;
    QLineEdit* wav_folder_edit_ = nullptr;             // WAV folder, read-only
    QPushButton* browse_wav_folder_button_ = nullptr;  // "&Browse..."
    QCheckBox* custom_wav_name_check_ = nullptr;       // custom file name pattern
    QLineEdit* wav_name_pattern_edit_ = nullptr;
    QListWidget* placeholder_help_list_ = nullptr;
    // Page "Misc."
    QCheckBox* peaks_check_ = nullptr;
    QCheckBox* hexadecimal_check_ = nullptr;
    QCheckBox* force_update_check_ = nullptr;
    QGroupBox* title_scroll_group_ = nullptr;  // song title scroll
    QRadioButton* scroll_once_radio_ = nullptr;
    QRadioButton* scroll_continuously_radio_ = nullptr;
    QCheckBox* normalize_check_ = nullptr;
    QCheckBox* reset_normalize_check_ = nullptr;
    QCheckBox* fixed_volume_check_ = nullptr;
    QComboBox* sample_rate_box_ = nullptr;
    QSlider* stereo_mix_slider_ = nullptr;
    QLabel* stereo_mix_percent_label_ = nullptr;  // stereo mix in percent
    QCheckBox* list_mode_check_ = nullptr;
    QCheckBox* default_length_check_ = nullptr;  // "&Set" default track length
    QTimeEdit* default_length_edit_ = nullptr;   // default track length, mm:ss
    QCheckBox* fade_out_check_ = nullptr;
    QTimeEdit* fade_out_length_edit_ = nullptr;  // fade-out length, ss
    QCheckBox* minimize_to_tray_check_ = nullptr;
    QCheckBox* attach_list_window_check_ = nullptr;
    QRadioButton* japanese_radio_ = nullptr;
    QRadioButton* english_radio_ = nullptr;
    QRadioButton* chinese_radio_ = nullptr;
};
