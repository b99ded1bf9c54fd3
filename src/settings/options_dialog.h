#pragma once

#include <QCursor>
#include <QDialog>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

#include "app/program.h"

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

// What the dialog asks of the player window when the options are accepted.
// An empty function is skipped, except SetHexNumber: without it the dialog
// stores HEXADECIMAL itself.
struct OptionsPlayerLink {
    std::function<void(bool)> SetNormalize;
    std::function<void(bool)> SetListMode;
    std::function<void(bool)> SetHexNumber;  // stores HEXADECIMAL and redraws the numbers
    std::function<bool()> InTray;            // the program is hidden in the notification area
    // Removes the notification icon and shows the taskbar button again; the
    // window stays minimised.
    std::function<void()> LeaveTrayMinimized;
    // Runs its argument while the engine's event handler cannot read the
    // settings (it reads ROM_PATH and the WAV fields on another thread).
    std::function<void(const std::function<void()>&)> WhileEventsWait;
};

// Asks the user for a folder, starting in `start`, under the title `title`.
// Nothing when the user cancels.
using FolderPicker = std::function<std::optional<QString>(QWidget* parent, const QString& start,
                                                          const QString& title)>;

// The "Options" dialog: created once, hidden, and filled from Settings every
// time it is shown. OK copies the controls into Settings; Cancel, Escape and
// the close box drop the edits. Every close remembers the page in OPTION_TAB.
class TForm4 : public QDialog {
    Q_OBJECT

public:
    TForm4(Program& program, QWidget* owner);
    ~TForm4() override;

    void SetPlayerLink(OptionsPlayerLink link);
    // The folder picker is QFileDialog::getExistingDirectory unless replaced.
    void SetFolderPicker(FolderPicker picker);

    // Handlers.
    void btnOKClick();
    void btnDefaultsClick();
    void btnAddClick();
    void btnDeleteClick();
    void BitBtn1Click();  // move up
    void BitBtn3Click();  // move down
    void Button3Click();  // WAV folder
    void CheckBox9Click();
    void CheckBox4Click();
    void TrackBar1Change();
    // The pattern check when Edit2 is left; false when the pattern was refused
    // (the message was shown and the text Edit2 had on entry put back).
    bool Edit2Exit();

    // Whether a directory row is being dragged, and which.
    bool Dragging() const { return drag_row_ >= 0; }
    int DragRow() const { return drag_row_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateDirectoriesPage();
    QWidget* CreateMiscPage();
    void FormShow();
    void PlaceOnMainWindowMonitor();
    void FillControls();
    void SetDirectoryRows(const std::vector<std::string>& directories);
    void AddDirectoryRow(const std::string& directory);
    void UpdateDeleteButton();
    void SetWavFolder(const std::string& folder);
    void SwapWithRow(int offset);
    void ListBox1MouseDown(const QPoint& position);
    void ListBox1MouseMove(const QPoint& position);
    void ListBox1MouseUp(const QPoint& position);
    void ApplySettings();

    Program& program_;
    OptionsPlayerLink link_;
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
    // Edit2's text when it received the focus.
    QString edit2_entered_text_;
    // The row being dragged (-1 for none), its text and the pointer shape to
    // restore.
    int drag_row_ = -1;
    QString drag_text_;
    QCursor drag_saved_cursor_;

public:
    // Controls, named as the dialog defines them (tests find them by objectName).
    QTabWidget* PageControl1 = nullptr;  // pages "Directories" and "Misc."
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnDefaults = nullptr;
    // Page "Directories"
    QListWidget* ListBox1 = nullptr;  // ROM directories in search order, owner-drawn
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QToolButton* BitBtn1 = nullptr;   // move up
    QToolButton* BitBtn3 = nullptr;   // move down
    QLineEdit* Edit1 = nullptr;       // WAV folder, read-only
    QPushButton* Button3 = nullptr;   // "&Browse..."
    QCheckBox* CheckBox9 = nullptr;   // custom file name pattern
    QLineEdit* Edit2 = nullptr;       // the pattern
    QListWidget* ListBox2 = nullptr;  // placeholder help
    // Page "Misc."
    QCheckBox* CheckBox3 = nullptr;    // peaks
    QCheckBox* CheckBox5 = nullptr;    // hexadecimal
    QCheckBox* CheckBox12 = nullptr;   // update forcibly
    QGroupBox* RadioGroup1 = nullptr;  // song title scroll
    QRadioButton* RadioGroup1Once = nullptr;
    QRadioButton* RadioGroup1Continuously = nullptr;
    QCheckBox* CheckBox1 = nullptr;        // normalize
    QCheckBox* CheckBox6 = nullptr;        // reset normalization
    QCheckBox* CheckBox11 = nullptr;       // fixed volume
    QComboBox* ComboBox1 = nullptr;        // sample rate
    QSlider* TrackBar1 = nullptr;          // stereo mix
    QLabel* Label6 = nullptr;              // stereo mix in percent
    QCheckBox* CheckBox2 = nullptr;        // list mode
    QCheckBox* CheckBox4 = nullptr;        // "&Set" default track length
    QTimeEdit* EditDateTime1 = nullptr;    // default track length, mm:ss
    QCheckBox* CheckBox7 = nullptr;        // fade out
    QTimeEdit* EditDateTime2 = nullptr;    // fade-out length, ss
    QCheckBox* CheckBox8 = nullptr;        // minimize to tray
    QCheckBox* CheckBox10 = nullptr;       // attach
    QRadioButton* RadioButton1 = nullptr;  // Japanese
    QRadioButton* RadioButton4 = nullptr;  // English
    QRadioButton* RadioButton5 = nullptr;  // Chinese (Simp)
};
