#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "app/program.h"
#include "player/display_theme.h"
#include "player/meter_thread.h"
#include "player/theme_file.h"
#include "player/title_ticker.h"

class MeterPaintBox;
class QAction;
class QFrame;
class QLabel;
class QToolButton;
class ReadoutWidget;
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
    void StartMeterThread();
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
    std::unique_ptr<WorkerThread> pump_thread_;  // TIdleThread
    std::unique_ptr<TDrawVUThread> meter_thread_;
    QTimer MMTimer2;  // the 10 ms clock

public:
    // Controls, named as the window defines them (tests find them by objectName).
    QFrame* Panel1 = nullptr;
    QLabel* Image4 = nullptr;            // background picture
    QFrame* Shape1 = nullptr;            // information box
    QFrame* Shape2 = nullptr;            // level box
    QFrame* Shape3 = nullptr;            // title box
    QLabel* Image1 = nullptr;            // normalization switch
    QLabel* Image2 = nullptr;            // list mode switch
    QLabel* Image3 = nullptr;            // automatic advance switch
    ReadoutWidget* PaintBox1 = nullptr;  // song number, status glyph and time
    QLabel* lblDesc = nullptr;           // game title
    ReadoutWidget* pbSong = nullptr;     // song title line
    QLabel* Label1 = nullptr;            // "Manufacturer:"
    QLabel* Label6 = nullptr;            // "System:"
    QLabel* Label5 = nullptr;            // "Hard:"
    QLabel* Label2 = nullptr;            // "File:"
    QLabel* Label4 = nullptr;            // "Parent:"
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
    QWidget* pbVolume = nullptr;
    QToolButton* btnMute = nullptr;
    QMenu* PopupMenu1 = nullptr;  // player context menu
    QMenu* PopupMenu2 = nullptr;  // tray menu

    // Song number display and title line (display.cpp).
public:
    void BufferDigits();  // compose DigitBuffer from PlayerState; always followed by DrawDigits
    void DrawDigits();    // show DigitBuffer unless DisplaySuspended
    void ShowSongName(int32_t song);
    // Puts `text` on the title line; `restart` re-measures it and restarts or
    // stops the ticker, without it a running ticker draws it at its next step.
    void SetSongLabel(const QString& text, bool restart);
    void DrawSongLabel();
    void PaintBox1Click();
    void pbSongClick();
    // The theme's values and bitmaps for both read-outs: the glyph strip and the
    // background picture of Image4 (Image4's size). The theme redraws after.
    void SetDisplayTheme(const DisplayTheme& theme, const QImage& digit_strip,
                         const QImage& background_picture);

    QString SongLine;  // the text last put on the title line
    QString TrayTip = "Wicket";
    std::atomic<bool> DisplaySuspended{false};  // also read by the meter thread
    // Seams to other windows, empty until connected: the tray tip's update
    // (TrayTipUpdate) and the track list window's gain label Label1.
    std::function<void(const QString&)> tray_tip_update;
    std::function<void(const QString&)> show_gain_text;

private:
    void CreateDisplayBuffers();
    void StepTitleTicker();
    void PrepareSongLineBackground();
    QImage BackgroundUnder(const QWidget* control) const;

    DisplayTheme display_theme_;
    QImage DigitStrip;
    QImage BackgroundPicture;  // the picture of Image4
    QImage DigitBuffer;
    QImage SongLineBuffer;
    TitleTicker ticker_;
    int32_t song_line_width_px_ = 0;
    int32_t song_line_cycle_px_ = 0;  // SongLine + the ticker's gap

    // Level meter (meter.cpp) and themes (themes.cpp, theme_menu.cpp).
public:
    void ClearCurrentLevels();  // LevelLeft := LevelRight := 0
    void MeterClick();          // switches PEAKS
    // Applies the theme in folder `name` under "theme", or the built-in one
    // for an empty name (or one that names no plain folder there).
    void Theme(const QString& name);
    void PopupMenu1Popup();  // rebuilds popTheme
    void PopupThemeClick(QAction* item);

    MeterPaintBox* MeterBox = nullptr;  // the meter on screen, while the meter thread runs
    // Time from one meter frame's start to the next; tests shorten it before
    // the window is first shown.
    std::chrono::milliseconds meter_frame_period{15};
    QMenu* popTheme = nullptr;  // "&Theme" submenu of PopupMenu1
    // Six 22 x 28 cells of the switch icons (on, off for Image1, Image2,
    // Image3), filled by the theme.
    QImage IconStrip;
    // Seam to the track list window: its colours and its Panel1's, applied by
    // every theme load. Empty until connected.
    std::function<void(const TrackListColors&)> apply_track_list_colors;

private:
    void CreateThemeMenu();
    void SyncMeterOptions();
    void ApplyThemeColors(const ThemeValues& values);
    void SetBoxesShown(bool shown);

    LevelStripCanvas LevelStrip;  // shared with the meter thread
};
