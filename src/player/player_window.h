#pragma once

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>

#include "app/program.h"
#include "player/volume_control.h"
#include "player/volume_knob.h"
#include "player/window_drag_loop.h"

class QFrame;
class QLabel;
class QToolButton;
class WorkerThread;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

// The player window, the program's main window: transport, read-outs, meter,
// volume. Its handlers are spread over files by subject (transport, clock,
// display, meter, volume and tray, themes, snapping); this file declares them.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(Program& program);
    ~TForm1() override;  // FormDestroy

    // The other windows, set by the program entry right after creating them.
    void SetWindows(TForm2* track_list, TForm3* rom_browser, TForm4* options, TForm5* rom_info);

    // Asks the window to close; false when the close was refused (while loading).
    bool RequestClose();

    bool PumpThreadRunning() const { return pump_thread_running_; }
    bool MeterThreadRunning() const { return meter_thread_running_; }

    // Transport operations shared with the other windows and the event handler.
    void ResetClock();
    void MarkPlaying();
    void StartSong(int32_t song);
    void StopSong();
    void NextInList();
    void SetNormalize(bool on);
    void SetListMode(bool on);
    void SetAutoMove(bool on);
    void SetHexNumber(bool on);

    // Handlers.
    void btnLoadClick();
    void btnPlayClick();
    void btnPauseClick();
    void btnStopClick();
    void btnNextClick();
    void btnPrevClick();
    void btnListClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormClose();  // false refuses the close

    void CreateControls();
    void ApplyLanguage();
    void OpenEngine();
    void StartThreads();
    void StopThreads();

    // Steps whose subjects have files of their own.
    void GoToTray();
    void LeaveTray();
    void ClearLevelRing();
    void ReadMixerVolume();
    void FindMixerLine();
    void ApplyTheme();
    void ShowTrackListWindow();
    void ReadSettingsFile();
    void WriteSettingsFile();
    void BuildGameCatalogue();
    void LoadLocalizedTitles();
    void CreateTrackList();
    void MeterFrame();
    void MMTimer2Timer();

    Program& program_;
    Settings& settings_;
    PlayerState& state_;

    TForm2* track_list_window_ = nullptr;
    TForm3* rom_browser_ = nullptr;
    TForm4* options_dialog_ = nullptr;
    TForm5* rom_info_window_ = nullptr;

    bool shown_once_ = false;
    bool closed_ = false;
    bool pump_thread_running_ = false;
    bool meter_thread_running_ = false;
    std::unique_ptr<WorkerThread> pump_thread_;   // TIdleThread
    std::unique_ptr<WorkerThread> meter_thread_;  // TDrawVUThread
    QTimer MMTimer2;                              // the 10 ms clock

    // ---- Volume, mute and tray (volume_tray.cpp); window snapping (player_snapping.cpp) ----
public:
    // The Up and Down keys: the volume by delta (+-2048), within 0..65535.
    void StepVolume(int32_t delta);
    void TrayAdd();
    void TrayRemove();  // also the tray menu's Exit
    // A new tip (ShowSongName, a stop); shown at once while in the tray.
    void TrayTipUpdate(const QString& text);
    // The options were accepted: with MINIMIZE_TO_SYSTRAY now off, the icon
    // goes and the minimised window is back on the taskbar.
    void TrayOptionChanged();
    // Tests: a tray exists (or not) whatever the desktop says; empty asks it.
    static void SetTrayAvailableForTesting(std::optional<bool> available);

    QString TrayTip = "Wicket";  // written by ShowSongName
    bool InTray = false;
    // Stops the digit display and the level meter from drawing (tray, theme
    // change); written on the UI thread, read by the meter thread.
    std::atomic<bool> DisplaySuspended{false};
    int32_t MixerLine = 0;
    int32_t MixerVolume = 100;  // 0..65535 once read
    bool MixerMute = false;
    bool AttachedToList = false;  // decided when a drag of this window starts

protected:
    void mousePressEvent(QMouseEvent* event) override;    // FormMouseDown
    void mouseMoveEvent(QMouseEvent* event) override;     // the move loop
    void mouseReleaseEvent(QMouseEvent* event) override;  // the move loop
    void wheelEvent(QWheelEvent* event) override;         // FormMouseWheelUp / Down
    void moveEvent(QMoveEvent* event) override;           // WMMove
    void changeEvent(QEvent* event) override;             // minimise and restore

private:
    void SetVolume();
    void DrawVolume();
    void btnMuteClick();
    void AudioMixer1ControlChange();
    void WMTrayIcon(QSystemTrayIcon::ActivationReason reason);
    bool TrayAvailable() const;
    void WMEnterSizeMove();
    SnapRect SnapPlayerRect(const SnapRect& proposed) const;

    std::unique_ptr<VolumeControl> AudioMixer1;
    QSystemTrayIcon* tray_icon_ = nullptr;
    std::unique_ptr<WindowDragLoop> drag_loop_;
    bool list_hidden_for_tray_ = false;
    int wheel_angle_ = 0;  // wheel travel short of a notch
    // The window's place before the current move step; known after the first move.
    int32_t MoveStartLeft = 0;
    int32_t MoveStartTop = 0;
    bool move_start_known_ = false;

public:
    // Controls, named as the window defines them (tests find them by objectName).
    QFrame* Panel1 = nullptr;
    QLabel* Image4 = nullptr;      // background picture
    QFrame* Shape1 = nullptr;      // information box
    QFrame* Shape2 = nullptr;      // level box
    QFrame* Shape3 = nullptr;      // title box
    QLabel* Image1 = nullptr;      // normalization switch
    QLabel* Image2 = nullptr;      // list mode switch
    QLabel* Image3 = nullptr;      // automatic advance switch
    QWidget* PaintBox1 = nullptr;  // song number, status glyph and time
    QLabel* lblDesc = nullptr;     // game title
    QWidget* pbSong = nullptr;     // song title line
    QLabel* Label1 = nullptr;      // "Manufacturer:"
    QLabel* Label6 = nullptr;      // "System:"
    QLabel* Label5 = nullptr;      // "Hard:"
    QLabel* Label2 = nullptr;      // "File:"
    QLabel* Label4 = nullptr;      // "Parent:"
    QLabel* lblMaker = nullptr;
    QLabel* lblSystem = nullptr;
    QLabel* lblHardware = nullptr;
    QLabel* lblZip = nullptr;
    QLabel* lblParent = nullptr;
    QToolButton* btnLoad = nullptr;
    QToolButton* btnPrev = nullptr;
    QToolButton* btnPlay = nullptr;
    QToolButton* btnPause = nullptr;
    QToolButton* btnStop = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnList = nullptr;
    QToolButton* btnRec = nullptr;  // two-state: WAV logging
    VolumeKnob* pbVolume = nullptr;
    QToolButton* btnMute = nullptr;
    QMenu* PopupMenu1 = nullptr;  // player context menu
    QMenu* PopupMenu2 = nullptr;  // tray menu
};
