// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "engine/engine_view.h"
#include "model/program.h"
#include "model/settings_keys.h"
#include "player/clock_schedule.h"
#include "player/display_theme.h"
#include "player/theme_file.h"

class BackgroundEngine;
class DisplayPanel;
class EngineEventHandler;
struct OpenedEngine;
class EngineEventTarget;
class LevelMeter;
class MeterPaintBox;
class PlayerMenus;
class PlayerTray;
class QFrame;
class QLabel;
class ReadoutWidget;
class SwitchIcon;
class ThemeApplier;
class TransportButtons;
class VolumePanel;
class SongReadout;
class WindowSnapper;
class WorkerThread;

// The player window, the program's main window: it lays out its parts
// (transport buttons, display panel, meter, volume, menus, tray, themes,
// snapper) and connects them. Its handlers are spread over files by subject
// (transport, clock, display, meter, volume, game loading, keys, WAV
// logging); other windows reach it through its slots and signals.
class PlayerWindow : public QWidget {
    Q_OBJECT

public:
    // Whether the engine is opened and the catalogue built before the
    // constructor returns, or on a thread of their own while the other
    // windows are made, until FinishEngineStart.
    enum class EngineStart {
        Now,
        InBackground
    };
    explicit PlayerWindow(Program& program, EngineStart engine_start = EngineStart::Now);
    ~PlayerWindow() override;

    // Waits for an engine started in the background, takes its catalogue and
    // names what went wrong; nothing when it has been done.
    void FinishEngineStart();

    // The track list window, moved along with this one while attached.
    void AttachListWindow(QWidget* list);
    // A drag of this window (by its surface or by its title bar) is under way;
    // the list window's moves meanwhile are this window's doing.
    bool BeingDragged() const;

    bool PumpThreadRunning() const { return pump_thread_running_; }
    bool MeterRunning() const;
    MeterPaintBox* MeterBox() const;  // the meter on screen, while the meter runs
    // The digit display and the level meter do not draw (tray, theme change).
    bool DisplayIsSuspended() const { return DisplaySuspended; }

    // Engine events: the handler installed as the engine's event sink.
    EngineEventHandler& EventHandler() { return *event_handler_; }
    // Replaces showing the ROM browser modally; the runner sets GameIndex to
    // the chosen game or leaves it at -1 (tests).
    void SetRomBrowserRunner(std::function<void()> run) { run_rom_browser_ = std::move(run); }
    // Time from one meter frame's start to the next; tests shorten it before
    // the window is first shown.
    std::chrono::milliseconds meter_frame_period{15};

public slots:
    // Asks the window to close; false when the close was refused (while loading).
    bool RequestClose();
    // Takes the keyboard focus while shown.
    void TakeFocus();

    // The transport, as the buttons, the menus, the keys and the other
    // windows ask for it.
    void ChooseAndLoadGame();
    // Loads the game of set `set_name` as if chosen in the ROM browser. False,
    // with nothing changed, when the catalogue has no such set or a load runs.
    bool LoadSet(const std::string& set_name);
    void Play();
    void Pause();
    void Stop();
    void PlayNextSong();
    void PlayPreviousSong();
    void StartSong(int32_t song);
    void StopSong();
    void NextInList();
    // The song buttons and record take clicks (a game is ready) or not.
    void SetTransportEnabled(bool enabled);
    void ShowSongName(int32_t song);

    // The modes, as the switches, the menus and the options dialog set them.
    void SetNormalize(bool on);
    void SetListMode(bool on);
    // Sets the clock to wake at the first grid tick with something due; every
    // change to what the clock follows calls it, accepted options too (clock.cpp).
    void ScheduleClock();
    void SetAutoMove(bool on);
    void SetHexNumber(bool on);
    void ToggleListMode();
    void ToggleAutoMove();
    void ToggleHexNumber();

    // PlayerState changed outside the window's own steps: the song number
    // display is composed and drawn again.
    void RedrawDigits();
    // Applies the theme in folder `name` under "theme", or the built-in one
    // for an empty name (or one that names no plain folder there). False when
    // a bad colour value left everything as it was.
    bool Theme(const QString& name);
    // The options were accepted: with MINIMIZE_TO_SYSTRAY now off, the icon
    // goes and the minimised window is back on the taskbar.
    void TrayOptionChanged();
    // The engine's file-name requests read a published copy of the state:
    // call after changing ROM_PATH, the WAV settings or the track list.
    void PublishEngineView();
    // WAV logging (wav_logging.cpp) ends without a click: a game load, a
    // folder that cannot take files.
    void ReleaseWavLogging();

signals:
    // What the track list window shows for the player, connected where the
    // windows are created.
    void gainTextChanged(const QString& text);  // normalization gain or fixed volume
    void clipWarningShown();                    // "Wave Clipped"
    void clipWarningCleared();                  // a new game loads
    void listRowShowRequested(int32_t row);     // scroll so that `row` can be seen
    void listRowSelectRequested(int32_t row);
    // The list was read again (a load may have replaced it), or the playing
    // entry or the number base changed: the rows are drawn again.
    void listRepaintRequested();
    void listFocusRequested();
    void selectedEntryPlayRequested();  // as a double click on the selected entry
    void shuttingDown();                // the engine is about to shut down
    void exportRequested();             // "Export songs..." from the context menu
    // The list's colours and its frame's, sent by every theme load.
    void trackListColorsChanged(const TrackListColors& colors);
    // A game's track list file could not be read: shown over the list window
    // when one listens, else over this one.
    void listErrorRaised(const QString& message);

    // The other windows, shown by whoever created them. Going to the tray
    // hides the list window and leaves LIST as it was.
    void trackListShowRequested();
    void trackListCloseRequested();
    void trackListHideRequested();
    // Runs the ROM browser modally: GameIndex is its choice when this returns.
    void romBrowserRequested();
    void optionsRequested(bool modal);
    // The settings file is about to be written: the other windows put their
    // places (and the browser its selection and columns) into `values`.
    void windowPlacesWanted(SettingsWindowValues& values);
    void voicesRequested();   // the menu's "Voices..."
    void gameLoadFinished();  // a load is over: what plays (and its voices) may have changed

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;    // starts a drag of the window
    void mouseMoveEvent(QMouseEvent* event) override;     // the move loop
    void mouseReleaseEvent(QMouseEvent* event) override;  // the move loop
    void wheelEvent(QWheelEvent* event) override;         // RaiseVolume / LowerVolume by notches
    void moveEvent(QMoveEvent* event) override;           // snapping and the list window following

private:
    // The engine events' and the clock's effects on this window (transport.cpp, clock.cpp).
    class TransportEventTarget;
    class WindowClockHost;

    void Initialize();
    void StartRunning();
    bool ShutDown();  // false refuses the close

    void CreateControls();
    void ConnectTransport();
    void ConnectMenus();
    void ConnectTray();
    void ConnectThemes();
    void GoingToTray();
    void BackFromTray();
    void ExitFromTray();
    void ToggleWavLogging(bool on);
    void RunRomBrowser();
    void LoadChosenGame();
    void ApplyLanguage();
    void OpenEngine();
    void StartThreads();
    void StopThreads();
    std::unique_ptr<EngineEventTarget> MakeEventTarget();
    EngineView MakeEngineView() const;

    // Transport steps (transport.cpp).
    void ResetClock();
    void MarkPlaying();
    void WakeMeter();
    void ShowWaveClipped();  // the track list window's status label reads "Wave Clipped"
    void ToggleTrackListWindow();
    void ToggleNormalize();
    void HandleKey(int key, Qt::KeyboardModifiers modifiers);
    // The switch icons' six 22 x 28 cells (on, off for normalization, list
    // mode, automatic advance), from the theme; the icons are drawn again.
    void SetSwitchIconStrip(const QImage& strip);

    // Volume (volume.cpp): the Up and Down keys and the wheel step it by
    // +-2048 within 0..65535.
    void StepVolume(int32_t delta);
    void RaiseVolume();
    void LowerVolume();
    void OpenMixer();

    // Song number display and title line (display.cpp).
    void CreateDisplayBuffers();
    void BufferDigits();  // compose the digits from PlayerState; always followed by DrawDigits
    void DrawDigits();    // show them unless DisplaySuspended
    // Puts `text` on the title line; `restart` re-measures it and restarts or
    // stops the ticker, without it a running ticker draws it at its next step.
    void SetSongLabel(const QString& text, bool restart);
    void DrawSongLabel();
    const QString& SongLine() const;  // the text last put on the title line
    void RestartTitleTicker();
    // The track list window's gain label (normalization gain or fixed volume).
    void ShowGainText(const QString& text);
    // The theme's values and bitmaps for both read-outs: the glyph strip and
    // the panel's background picture. The theme redraws after.
    void SetDisplayTheme(const DisplayTheme& theme, const QImage& digit_strip,
                         const QImage& background_picture);

    // Level meter (meter.cpp).
    void ClearLevelRing();
    void ClearCurrentLevels();  // both current levels to zero
    void StartMeter();
    void TogglePeaks();  // switches PEAKS

    void ShowTrackListWindow();
    void ReadSettingsFile();
    void WriteSettingsFile();
    void CreateTrackList();
    void OnClockTick();
    // While the meter's frames run, they step a moving title (see TickerCatchUp).
    void StepTickerWithFrame();
    void SetTickerWithFrames(bool on);
    void TickerRestarted();
    void StartClock();
    void StopClock();

    Program& program_;
    Settings& settings_;
    PlayerState& state_;

    EngineStart engine_start_;
    // Shared with the start thread, which fills it; null once taken.
    std::shared_ptr<OpenedEngine> opened_engine_;
    BackgroundEngine* background_engine_ = nullptr;  // program_.engine while it starts
    bool shown_once_ = false;
    bool closed_ = false;
    bool pump_thread_running_ = false;
    // The game handed to the engine's last load; GameIndex is the browser's
    // choice while the browser is open, so WAV names read this one.
    int32_t loaded_game_ = -1;
    std::unique_ptr<WorkerThread> pump_thread_;
    std::unique_ptr<LevelMeter> level_meter_;
    QTimer clock_timer_;  // the 10 ms clock, armed for its next due tick only
    ClockGrid clock_grid_;
    TickerSleep ticker_sleep_;
    TickerCatchUp ticker_catch_up_;
    bool ticker_with_frames_ = false;
    bool clock_running_ = false;
    GainNotice gain_notice_;  // raised on the rendering thread

    std::unique_ptr<EngineEventTarget> event_target_;
    std::unique_ptr<EngineEventHandler> event_handler_;
    std::function<void()> run_rom_browser_;

    std::atomic<bool> DisplaySuspended{false};
    QImage LevelStrip;  // the meter's glyph strip, RGB32
    bool list_hidden_for_tray_ = false;
    int wheel_angle_ = 0;  // wheel travel short of a notch

    // The window's parts, its children; tests find them by their objectNames.
    TransportButtons* transport_ = nullptr;
    VolumePanel* volume_ = nullptr;
    PlayerMenus* menus_ = nullptr;
    PlayerTray* tray_ = nullptr;
    ThemeApplier* themes_ = nullptr;
    DisplayPanel* display_panel_ = nullptr;
    WindowSnapper* snapper_ = nullptr;
    SongReadout* song_display_ = nullptr;  // drawn on display_panel_
};
