// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QThread>

#include "engine/background_engine.h"
#include "engine/engine_event_handler.h"
#include "engine/engine_events.h"
#include "engine/rom_file_finder.h"
#include "engine/worker_thread.h"
#include "model/levels.h"
#include "model/settings_file.h"
#include "model/window_placement.h"
#include "platform/file_locations.h"
#include "platform/message_boxes.h"
#include "player/display_panel.h"
#include "player/engine_opening.h"
#include "player/level_meter.h"
#include "player/player_accessibility.h"
#include "player/player_menus.h"
#include "player/player_tray.h"
#include "player/song_readout.h"
#include "player/theme_applier.h"
#include "player/transport_buttons.h"
#include "player/volume_panel.h"
#include "player/window_snapper.h"

namespace {

constexpr char kCaption[] = WICKET_CAPTION;
constexpr int kClientWidth = 388;
constexpr int kClientHeight = 199;
constexpr int kDesignLeft = 200;
constexpr int kDesignTop = 105;

Language LanguageFromLocale() {
    switch (QLocale::system().territory()) {
        case QLocale::Japan:
            return Language::JP;
        case QLocale::China:
            return Language::CN;
        default:
            return Language::EN;
    }
}

const char* ListFolderFor(Language language) {
    switch (language) {
        case Language::JP:
            return "lists/jp/";
        case Language::CN:
            return "lists/cn/";
        case Language::EN:
            break;
    }
    return "lists/en/";
}

}  // namespace

PlayerWindow::PlayerWindow(Program& program, EngineStart engine_start)
    : QWidget(nullptr),
      program_(program),
      settings_(program.settings),
      state_(program.state),
      engine_start_(engine_start) {
    setObjectName("PlayerWindow");
    snapper_ = new WindowSnapper(*this, program_);
    event_target_ = MakeEventTarget();
    event_handler_ = std::make_unique<EngineEventHandler>(state_, settings_, *event_target_);
    event_handler_->SetWavNameBuilder([this](const EngineView& view, int32_t capacity) {
        return WavNameForView(view, *program_.engine, capacity);
    });
    event_handler_->SetRomFileFinder([](char* buffer, int32_t capacity,
                                        const std::vector<std::string>& rom_path,
                                        const std::string& app_dir) {
        RomFileAnswer answer = FindRomFile(buffer, capacity, rom_path, app_dir);
        return EngineEventHandler::RomFileResult{answer.found, std::move(answer.last_rom_name)};
    });
    LevelRing* ring = &program_.level_ring;
    event_handler_->SetAudioBlockSink([ring](const int16_t* frames, int32_t frame_count) {
        int32_t left_peak = 0;
        int32_t right_peak = 0;
        BlockPeaks(frames, frame_count, left_peak, right_peak);
        return ring->Push(LevelFromPeak(left_peak), LevelFromPeak(right_peak));
    });
    Initialize();
}

PlayerWindow::~PlayerWindow() {
    // The records, lists and bitmaps are owned by value and go
    // with their owners; the worker threads have ended in ShutDown.
    SetEngineEventSink(nullptr);
    pump_thread_.reset();
    if (level_meter_) level_meter_->disconnect(this);  // its last signals find no window
    level_meter_.reset();
}

void PlayerWindow::AttachListWindow(QWidget* list) { snapper_->SetListWindow(list); }

void PlayerWindow::Initialize() {
    // Thread priorities are best effort on Linux; the UI thread keeps its own.
    setWindowTitle(kCaption);
    CreateControls();
    const FileLocations locations = LocateFiles(QCoreApplication::applicationDirPath());
    state_.AppDir = locations.program_folder;
    // A portable copy's folders are AppDir's, left empty so that they follow it.
    if (!locations.portable) {
        state_.SettingsDir = locations.settings_folder;
        state_.StatusDir = locations.status_folder;
        state_.DataDirs = locations.data_folders;
        state_.DefaultWavPath = locations.default_wav_path;
        // The engine reads the DATs beside itself; an installed copy's user
        // adds their own in the data folder, and the engine is told where.
        qputenv("ARCSND_USER_DATS", QByteArray::fromStdString(state_.DataDirs.front() + "dats"));
    }
    settings_.LANGUAGE = LanguageFromLocale();
    state_.GameLoaded = false;
    state_.Playing = false;
    // The display buffers belong to the display and meter code.
    CreateDisplayBuffers();
    state_.StatusGlyph = kGlyphStopped;
    ResetClock();
    ClearLevelRing();
    state_.ListPosition = 0;
    state_.BlinkCounter = -1;
    state_.WavLogging = false;
    // Named once: later saves into such a folder fail without a box each.
    if (const std::string problem = PrepareWritableFolders(locations); !problem.empty()) {
        MessageBoxes::Show(this, "Wicket - Error",
                           QString::fromStdString(problem + "\nSettings and ROM statuses will not "
                                                            "be saved until it can be written."),
                           MessageBoxes::Icon::Error);
        state_.WriteProblemShown = true;
    }
    // The user's list folder is there to be found, beside the other files we keep.
    QDir(QString::fromStdString(DataFolders(state_).front())).mkpath("lists");
    // Every setting starts at its default; the list window's default
    // bounds sit right below this window as designed. No window manager has
    // framed this window yet: once one has, the list follows the frame's
    // bottom (moveEvent), unless the settings place it.
    const Language system_language = settings_.LANGUAGE;
    settings_ = Settings{};
    settings_.LANGUAGE = system_language;
    if (!state_.DefaultWavPath.empty()) settings_.WAV_PATH = state_.DefaultWavPath;
    const int32_t default_list_x = x();
    const int32_t default_list_y = y() + frameGeometry().height();
    settings_.LIST_X = default_list_x;
    settings_.LIST_Y = default_list_y;
    settings_.LIST_W = frameGeometry().width();
    settings_.LIST_H = frameGeometry().height();
    state_.CurrentSong = -1;
    state_.ListFixedVolume = -1;
    state_.Normalizing = true;
    ReadSettingsFile();
    snapper_->SetListFollowsFrame(settings_.LIST_X == default_list_x &&
                                  settings_.LIST_Y == default_list_y);
    OpenEngine();
    SetListMode(false);
    SetAutoMove(settings_.AUTO_MOVE_ON);
    program_.engine->SetOption(ARCSND_OPT_NORMALIZE, state_.Normalizing ? 1 : 0);
    ApplyLanguage();
    CreateTrackList();
    OpenMixer();
}

void PlayerWindow::CreateControls() {
    InstallPlayerAccessibility();
    setFixedSize(kClientWidth, kClientHeight);
    move(kDesignLeft, kDesignTop);

    display_panel_ = new DisplayPanel(*this);
    transport_ = new TransportButtons(*this);
    volume_ = new VolumePanel(*this);
    menus_ = new PlayerMenus(*this, program_);
    tray_ = new PlayerTray(*this, program_, menus_->TrayMenu());
    ThemedParts themed = display_panel_->ThemedSurfaces();
    themed.level_strip = &LevelStrip;
    themes_ = new ThemeApplier(*this, program_, std::move(themed));
    ConnectTransport();
    ConnectMenus();
    ConnectTray();
    ConnectThemes();

    clock_timer_.setObjectName("clock_timer_");
    clock_timer_.setTimerType(Qt::PreciseTimer);
    clock_timer_.setSingleShot(true);
    connect(&clock_timer_, &QTimer::timeout, this, &PlayerWindow::OnClockTick);
}

void PlayerWindow::ConnectTransport() {
    connect(transport_, &TransportButtons::loadClicked, this, &PlayerWindow::ChooseAndLoadGame);
    connect(transport_, &TransportButtons::previousClicked, this, &PlayerWindow::PlayPreviousSong);
    connect(transport_, &TransportButtons::playClicked, this, &PlayerWindow::Play);
    connect(transport_, &TransportButtons::pauseClicked, this, &PlayerWindow::Pause);
    connect(transport_, &TransportButtons::stopClicked, this, &PlayerWindow::Stop);
    connect(transport_, &TransportButtons::nextClicked, this, &PlayerWindow::PlayNextSong);
    connect(transport_, &TransportButtons::listClicked, this, &PlayerWindow::ToggleTrackListWindow);
    connect(transport_, &TransportButtons::recordToggled, this, &PlayerWindow::ToggleWavLogging);
    connect(display_panel_, &DisplayPanel::normalizeClicked, this, &PlayerWindow::ToggleNormalize);
    connect(display_panel_, &DisplayPanel::listModeClicked, this, &PlayerWindow::ToggleListMode);
    connect(display_panel_, &DisplayPanel::autoMoveClicked, this, &PlayerWindow::ToggleAutoMove);
}

void PlayerWindow::ConnectMenus() {
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menus_->PopUp(mapToGlobal(at)); });
    connect(menus_, &PlayerMenus::optionsChosen, this, [this] { emit optionsRequested(true); });
    connect(menus_, &PlayerMenus::exportChosen, this, &PlayerWindow::exportRequested);
    connect(menus_, &PlayerMenus::voicesChosen, this, &PlayerWindow::voicesRequested);
    connect(menus_, &PlayerMenus::hexNumberToggled, this, &PlayerWindow::ToggleHexNumber);
    connect(menus_, &PlayerMenus::normalizeToggled, this, &PlayerWindow::ToggleNormalize);
    connect(menus_, &PlayerMenus::listModeToggled, this, &PlayerWindow::ToggleListMode);
    connect(menus_, &PlayerMenus::autoMoveToggled, this, &PlayerWindow::ToggleAutoMove);
    connect(menus_, &PlayerMenus::themeChosen, themes_, &ThemeApplier::Apply);
    connect(menus_, &PlayerMenus::trayMenuOpening, this,
            [this] { menus_->OfferTrayItems(TrayMenuOfferFor(state_)); });
    connect(menus_, &PlayerMenus::previousChosen, this, &PlayerWindow::PlayPreviousSong);
    connect(menus_, &PlayerMenus::playChosen, this, &PlayerWindow::Play);
    connect(menus_, &PlayerMenus::pauseChosen, this, &PlayerWindow::Pause);
    connect(menus_, &PlayerMenus::stopChosen, this, &PlayerWindow::Stop);
    connect(menus_, &PlayerMenus::nextChosen, this, &PlayerWindow::PlayNextSong);
    connect(menus_, &PlayerMenus::loadChosen, this, &PlayerWindow::ChooseAndLoadGame);
    connect(menus_, &PlayerMenus::trayOptionsChosen, this,
            [this] { emit optionsRequested(false); });
    connect(menus_, &PlayerMenus::exitChosen, this, &PlayerWindow::ExitFromTray);
}

void PlayerWindow::ConnectThemes() {
    connect(themes_, &ThemeApplier::switchIconsChanged, this, &PlayerWindow::SetSwitchIconStrip);
    connect(themes_, &ThemeApplier::displayThemeChanged, this,
            [this](const DisplayTheme& theme, const QImage& digit_strip,
                   const QImage& background_picture) {
                SetDisplayTheme(theme, digit_strip, background_picture);
                WakeMeter();  // a meter at rest draws the new level strip once
                BufferDigits();
                DrawDigits();
                SetSongLabel(SongLine(), false);
            });
    connect(themes_, &ThemeApplier::trackListColorsChanged, this,
            &PlayerWindow::trackListColorsChanged);
}

bool PlayerWindow::Theme(const QString& name) { return themes_->Apply(name); }

void PlayerWindow::ConnectTray() {
    connect(tray_, &PlayerTray::entering, this, &PlayerWindow::GoingToTray);
    connect(tray_, &PlayerTray::left, this, &PlayerWindow::BackFromTray);
}

// Going to the tray hides the list window too, leaving LIST as it was; the
// display stops drawing while nothing shows it.
void PlayerWindow::GoingToTray() {
    if (state_.TrackListShown) {
        const bool list_setting = settings_.LIST;
        emit trackListHideRequested();
        settings_.LIST = list_setting;
        list_hidden_for_tray_ = true;
    }
    DisplaySuspended = true;
}

void PlayerWindow::BackFromTray() {
    DisplaySuspended = false;
    if (list_hidden_for_tray_) {
        list_hidden_for_tray_ = false;
        emit trackListShowRequested();
    }
}

void PlayerWindow::TrayOptionChanged() { tray_->SettingChanged(); }

void PlayerWindow::ExitFromTray() {
    raise();
    activateWindow();
    // A close refused (a load or a rescan is running) leaves the program, and
    // so its icon, in place.
    if (RequestClose()) tray_->HideIcon();
}

void PlayerWindow::ApplyLanguage() {
    state_.ListFolder = ListFolderFor(settings_.LANGUAGE);
    display_panel_->ApplyLanguage(settings_.LANGUAGE);
}

void PlayerWindow::OpenEngine() {
    EngineOpening opening;
    opening.library_path = state_.AppDir + "libarcsnd.so";
    opening.sample_rate = settings_.SAMPLE_RATE;
    opening.stereo_mix = settings_.STEREO_MIX;
    opening.reset_normalize = settings_.RESET_NORMALIZE;
    opening.data_folders = DataFolders(state_);
    opening.list_folder = ListFolderFor(settings_.LANGUAGE);
    PublishEngineView();
    SetEngineEventSink(event_handler_.get());
    opened_engine_ = std::make_shared<OpenedEngine>();
    if (engine_start_ == EngineStart::Now) {
        program_.engine = OpenEngineAndCatalogue(opening, *opened_engine_);
        FinishEngineStart();
        return;
    }
    auto engine =
        std::make_unique<BackgroundEngine>([opening = std::move(opening), opened = opened_engine_] {
            return OpenEngineAndCatalogue(opening, *opened);
        });
    background_engine_ = engine.get();
    program_.engine = std::move(engine);
}

void PlayerWindow::FinishEngineStart() {
    if (!opened_engine_) return;
    if (background_engine_) background_engine_->Started();
    const std::shared_ptr<OpenedEngine> opened = std::move(opened_engine_);
    program_.catalogue = std::move(opened->catalogue);
    if (!opened->library_error.empty()) {
        MessageBoxes::Show(this, "Wicket - Error", QString::fromStdString(opened->library_error),
                           MessageBoxes::Icon::Error);
    }
    if (!opened->titles_error.empty()) {
        MessageBoxes::Show(this, "Wicket : Error", QString::fromStdString(opened->titles_error),
                           MessageBoxes::Icon::Error);
    }
}

void PlayerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_once_) {
        shown_once_ = true;
        StartRunning();
    }
}

void PlayerWindow::StartRunning() {
    volume_->ReadMixer();
    SetHexNumber(settings_.HEXADECIMAL);
    themes_->ApplySaved();
    snapper_->WatchWindowManagerMoves();
    if (settings_.LIST) ShowTrackListWindow();
    StartClock();
    StartThreads();
}

void PlayerWindow::StartThreads() {
    // Each thread's end notification runs on the UI thread and clears its flag.
    auto notify_ended = [this](bool PlayerWindow::*flag) {
        return [this, flag] {
            QMetaObject::invokeMethod(
                this, [this, flag] { this->*flag = false; }, Qt::QueuedConnection);
        };
    };
    StartMeter();

    state_.PumpEnabled = false;
    pump_thread_running_ = true;
    EngineApi* engine = program_.engine.get();
    std::atomic<bool>* pump_enabled = &state_.PumpEnabled;
    pump_thread_ = std::make_unique<WorkerThread>(
        std::chrono::milliseconds(20),
        [engine, pump_enabled] {
            if (*pump_enabled) engine->Run(ARCSND_CMD_PUMP, 0);
        },
        notify_ended(&PlayerWindow::pump_thread_running_));
    pump_thread_->Start();
}

void PlayerWindow::StopThreads() {
    if (level_meter_) level_meter_->End();
    level_meter_.reset();
    if (pump_thread_) pump_thread_->RequestEnd();
    while (pump_thread_running_)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    pump_thread_.reset();
}

bool PlayerWindow::ShutDown() {
    // A rescan asks the engine about every set as it goes, so the program
    // cannot end under it (a termination request asks again).
    if (state_.Loading || state_.RescanRunning) return false;
    if (closed_) return true;
    closed_ = true;
    // What else uses the engine off the UI thread (an export) ends first.
    emit shuttingDown();
    StopClock();
    StopThreads();
    program_.engine->Shutdown();
    WriteSettingsFile();
    return true;
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    if (!ShutDown()) {
        event->ignore();
        return;
    }
    event->accept();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool PlayerWindow::RequestClose() { return close(); }

bool PlayerWindow::BeingDragged() const { return snapper_->BeingDragged(); }

void PlayerWindow::mousePressEvent(QMouseEvent* event) {
    if (!snapper_->Press(event)) QWidget::mousePressEvent(event);
}

void PlayerWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!snapper_->Move(event)) QWidget::mouseMoveEvent(event);
}

void PlayerWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!snapper_->Release(event)) QWidget::mouseReleaseEvent(event);
}

void PlayerWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    snapper_->PlayerMoved();
}

void PlayerWindow::TakeFocus() {
    if (!isVisible()) return;
    activateWindow();
    setFocus();
}

void PlayerWindow::ShowTrackListWindow() { emit trackListShowRequested(); }

void PlayerWindow::ToggleTrackListWindow() {
    if (settings_.LIST)
        emit trackListCloseRequested();
    else
        emit trackListShowRequested();
}

std::vector<ScreenRect> AvailableScreenAreas() {
    std::vector<ScreenRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    return areas;
}

void PlayerWindow::ReadSettingsFile() {
    const MainWindowPlacement placement =
        ReadSettings(SettingsFolder(state_), state_.AppDir, settings_);
    const ScreenRect saved{placement.x.value_or(x()), placement.y.value_or(y()), width(), height()};
    const std::vector<ScreenRect> areas = AvailableScreenAreas();
    const WindowPosition main = KeepReachable(saved, {kDesignLeft, kDesignTop}, areas);
    move(main.x, main.y);
    // The list window must stay reachable too; its design place is below this one.
    const ScreenRect list{settings_.LIST_X, settings_.LIST_Y, settings_.LIST_W, settings_.LIST_H};
    const WindowPosition list_position =
        KeepReachable(list, {kDesignLeft, kDesignTop + frameGeometry().height()}, areas);
    settings_.LIST_X = list_position.x;
    settings_.LIST_Y = list_position.y;
}

void PlayerWindow::WriteSettingsFile() {
    SettingsWindowValues windows{};
    windows.main_x = x();
    windows.main_y = y();
    windows.list_shown = settings_.LIST;
    windows.list_x = settings_.LIST_X;
    windows.list_y = settings_.LIST_Y;
    windows.list_w = settings_.LIST_W;
    windows.list_h = settings_.LIST_H;
    emit windowPlacesWanted(windows);
    const std::string error = WriteSettings(SettingsFolder(state_), settings_, windows);
    if (!error.empty() && !state_.WriteProblemShown) {
        MessageBoxes::Show(this, "Wicket - Error",
                           QString::fromStdString("The settings were not saved. " + error),
                           MessageBoxes::Icon::Error);
    }
}
void PlayerWindow::CreateTrackList() {}
