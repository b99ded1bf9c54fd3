#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "engine/engine_view.h"
#include "model/program.h"
#include "player/display_theme.h"
#include "player/meter_thread.h"
#include "player/switch_icon.h"
#include "player/theme_file.h"
#include "player/title_ticker.h"
#include "player/volume_control.h"
#include "player/volume_knob.h"

class EngineEventHandler;
class EngineEventTarget;
class MeterPaintBox;
class QAction;
class QFrame;
class QLabel;
class QToolButton;
class ReadoutWidget;
class WindowSnapper;
class WorkerThread;
class TrackListWindow;
class RomBrowserWindow;
class OptionsDialog;
class RomInfoWindow;

// The player window, the program's main window: transport, read-outs, meter,
// volume. Its handlers are spread over files by subject (transport, clock,
// display, meter, volume and tray, themes, snapping); this file declares them.
class PlayerWindow : public QWidget {
    Q_OBJECT

public:
    explicit PlayerWindow(Program& program);
    ~PlayerWindow() override;

    // The other windows, set by the program entry right after creating them.
    void SetWindows(TrackListWindow* track_list, RomBrowserWindow* rom_browser,
                    OptionsDialog* options, RomInfoWindow* rom_info);

    // Asks the window to close; false when the close was refused (while loading).
    bool RequestClose();
    // Takes the keyboard focus while shown.
    void TakeFocus();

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
    // Enables or disables previous_button_, play_button_, pause_button_, next_button_, stop_button_
    // and record_button_.
    void SetTransportEnabled(bool enabled);
    // The track list window's status label reads "Wave Clipped".
    void ShowWaveClipped();

    // Handlers.
    void ChooseAndLoadGame();
    // Loads the game of set `set_name` as if chosen in the ROM browser. False,
    // with nothing changed, when the catalogue has no such set or a load runs.
    bool LoadSet(const std::string& set_name);
    void Play();
    void Pause();
    void Stop();
    void PlayNextSong();
    void PlayPreviousSong();
    void ToggleTrackListWindow();
    void ToggleNormalize();
    void ToggleListMode();
    void ToggleAutoMove();
    void ToggleHexNumber();
    void ShowOptionsModal();
    void UpdateTrayMenu();
    void ShowOptions();
    void ExitFromTray();
    void HandleKey(int key, Qt::KeyboardModifiers modifiers);

    // The volume and the level meter, called by the transport; each lives in
    // its subject's file.
    void RaiseVolume();
    void LowerVolume();
    void ClearCurrentLevels();  // both current levels to zero

    // Engine events: the handler installed as the engine's event sink, and the
    // view of the state that it answers file-name requests from. Call
    // PublishEngineView after changing ROM_PATH, the WAV settings or the track list.
    EngineEventHandler& EventHandler() { return *event_handler_; }
    EngineView MakeEngineView() const;
    void PublishEngineView();

    // Replaces showing the ROM browser modally; the runner sets GameIndex to
    // the chosen game or leaves it at -1 (tests).
    void SetRomBrowserRunner(std::function<void()> run) { run_rom_browser_ = std::move(run); }

    // WAV logging (wav_logging.cpp): record_button_'s handler, the release a game load
    // makes while logging, and the wiring CreateControls asks for.
    void ToggleWavLogging();
    void ReleaseWavLogging();
    void ConnectWavLogging();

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
    // The list's colours and its frame's, sent by every theme load.
    void trackListColorsChanged(const TrackListColors& colors);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Initialize();
    void StartRunning();
    bool ShutDown();  // false refuses the close

    void CreateControls();
    void CreateTransportControls();  // menus, switch icons, clicks
    void RunRomBrowser();
    void LoadChosenGame();
    void DrawSwitchIcon(QLabel* image, int32_t cell_x);
    void ApplyLanguage();
    void OpenEngine();
    void StartThreads();
    void StopThreads();
    // The engine events' effects on this window (transport.cpp).
    std::unique_ptr<EngineEventTarget> MakeEventTarget();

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
    void OnClockTick();

    Program& program_;
    Settings& settings_;
    PlayerState& state_;

    TrackListWindow* track_list_window_ = nullptr;
    RomBrowserWindow* rom_browser_ = nullptr;
    OptionsDialog* options_dialog_ = nullptr;
    RomInfoWindow* rom_info_window_ = nullptr;

    bool shown_once_ = false;
    bool closed_ = false;
    bool pump_thread_running_ = false;
    // The game handed to the engine's last load; GameIndex is the browser's
    // choice while the browser is open, so WAV names read this one.
    int32_t loaded_game_ = -1;
    bool meter_thread_running_ = false;
    std::unique_ptr<WorkerThread> pump_thread_;
    std::unique_ptr<MeterThread> meter_thread_;
    QTimer clock_timer_;  // the 10 ms clock

    std::unique_ptr<EngineEventTarget> event_target_;
    std::unique_ptr<EngineEventHandler> event_handler_;
    std::function<void()> run_rom_browser_;

    // ---- Volume, mute and tray (volume_tray.cpp); window snapping (window_snapper.h) ----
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
    // A drag of this window (by its surface or by its title bar) is under way;
    // the list window's moves meanwhile are this window's doing.
    bool BeingDragged() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;    // starts a drag of the window
    void mouseMoveEvent(QMouseEvent* event) override;     // the move loop
    void mouseReleaseEvent(QMouseEvent* event) override;  // the move loop
    void wheelEvent(QWheelEvent* event) override;         // RaiseVolume / LowerVolume by notches
    void moveEvent(QMoveEvent* event) override;           // snapping and the list window following
    void changeEvent(QEvent* event) override;             // minimise and restore

private:
    void SetVolume();
    void DrawVolume();
    void ToggleMute();
    void OnMixerChanged();
    void OnTrayIconActivated(QSystemTrayIcon::ActivationReason reason);
    bool TrayAvailable() const;

    std::unique_ptr<VolumeControl> volume_control_;
    QSystemTrayIcon* tray_icon_ = nullptr;
    WindowSnapper* snapper_ = nullptr;  // a child of this window
    bool list_hidden_for_tray_ = false;
    int wheel_angle_ = 0;  // wheel travel short of a notch

public:
    // Controls; each one's objectName is its member's name (tests find them by it).
    QFrame* display_panel_ = nullptr;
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
    QToolButton* load_button_ = nullptr;
    QToolButton* previous_button_ = nullptr;
    QToolButton* play_button_ = nullptr;
    QToolButton* pause_button_ = nullptr;
    QToolButton* stop_button_ = nullptr;
    QToolButton* next_button_ = nullptr;
    QToolButton* list_button_ = nullptr;
    QToolButton* record_button_ = nullptr;  // two-state: WAV logging
    VolumeKnob* volume_knob_ = nullptr;
    QToolButton* mute_button_ = nullptr;
    QMenu* player_menu_ = nullptr;  // player context menu
    QMenu* theme_menu_ = nullptr;   // "&Theme" submenu, filled by the theme code
    QAction* options_action_ = nullptr;
    QAction* hexadecimal_action_ = nullptr;
    QAction* normalize_action_ = nullptr;
    QAction* list_mode_action_ = nullptr;
    QAction* auto_move_action_ = nullptr;
    QMenu* tray_menu_ = nullptr;
    QAction* tray_previous_action_ = nullptr;
    QAction* tray_play_action_ = nullptr;
    QAction* tray_pause_action_ = nullptr;
    QAction* tray_stop_action_ = nullptr;
    QAction* tray_next_action_ = nullptr;
    QAction* tray_load_action_ = nullptr;
    QAction* tray_options_action_ = nullptr;
    QAction* tray_exit_action_ = nullptr;

    // Six 22 x 28 cells of the switch icons (on, off for normalize_switch_, list_mode_switch_,
    // auto_move_switch_), filled by the theme.
    QImage IconStrip;

    // Song number display and title line (display.cpp).
public:
    void BufferDigits();  // compose DigitBuffer from PlayerState; always followed by DrawDigits
    void DrawDigits();    // show DigitBuffer unless DisplaySuspended
    void ShowSongName(int32_t song);
    // Puts `text` on the title line; `restart` re-measures it and restarts or
    // stops the ticker, without it a running ticker draws it at its next step.
    void SetSongLabel(const QString& text, bool restart);
    void DrawSongLabel();
    void RestartTitleTicker();
    // The track list window's gain label (normalization gain or fixed volume).
    void ShowGainText(const QString& text);
    // The theme's values and bitmaps for both read-outs: the glyph strip and the
    // background picture of background_image_ (background_image_'s size). The theme redraws after.
    void SetDisplayTheme(const DisplayTheme& theme, const QImage& digit_strip,
                         const QImage& background_picture);

    QString SongLine;  // the text last put on the title line

private:
    void CreateDisplayBuffers();
    void StepTitleTicker();
    void PrepareSongLineBackground();
    QImage BackgroundUnder(const QWidget* control) const;

    DisplayTheme display_theme_;
    QImage DigitStrip;
    QImage BackgroundPicture;  // the picture of background_image_
    QImage DigitBuffer;
    QImage SongLineBuffer;
    TitleTicker ticker_;
    int32_t song_line_width_px_ = 0;
    int32_t song_line_cycle_px_ = 0;  // SongLine + the ticker's gap

    // Level meter (meter.cpp) and themes (themes.cpp, theme_menu.cpp).
public:
    void TogglePeaks();  // switches PEAKS
    // Applies the theme in folder `name` under "theme", or the built-in one
    // for an empty name (or one that names no plain folder there). False when
    // a bad colour value left everything as it was.
    bool Theme(const QString& name);
    void RefreshThemeMenu();  // rebuilds theme_menu_
    void ApplyChosenTheme(QAction* item);

    MeterPaintBox* MeterBox = nullptr;  // the meter on screen, while the meter thread runs
    // Time from one meter frame's start to the next; tests shorten it before
    // the window is first shown.
    std::chrono::milliseconds meter_frame_period{15};

private:
    void CreateThemeMenu();
    void SyncMeterOptions();
    void ApplyThemeColors(const ThemeValues& values);
    void SetBoxesShown(bool shown);

    LevelStripCanvas LevelStrip;  // shared with the meter thread
};
