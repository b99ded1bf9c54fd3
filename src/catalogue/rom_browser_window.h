// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "catalogue/rom_columns.h"
#include "catalogue/rom_list_sort.h"
#include "catalogue/rom_rescan.h"
#include "catalogue/zip_cache.h"
#include "model/program.h"
#include "model/settings_file.h"

class QAction;
class QLabel;

// Shows `count` in one of the browser's count labels, and gives it to screen
// readers with the label's caption.
void ShowCount(QLabel* label, int count);
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class RomListHeader;
class RomListModel;
class RomInfoWindow;
class GameSearchIndex;
struct AuditFindings;
struct GameSearch;
struct RescanReport;

// The ROM browser, created hidden at start-up and shown modally by the
// player's Load command. On "OK" or a double-click it sets GameIndex to the
// chosen game, on "Cancel" to -1.
class RomBrowserWindow : public QDialog {
    Q_OBJECT

public:
    // When the catalogue is read (the caption's engine version, the ROM
    // statuses) and the list's rows, filter boxes and selection are made: at
    // creation, or the catalogue at ReadCatalogue and the list at the first
    // show or EnsureListBuilt, whichever comes first (each reads the catalogue
    // first if needed). Either way the window shows the same list.
    enum class ListBuild {
        AtCreation,
        OnFirstUse
    };

    RomBrowserWindow(Program& program, QWidget* owner,
                     ListBuild list_build = ListBuild::AtCreation);
    ~RomBrowserWindow() override;

    // Takes the engine's version into the caption.
    void ShowEngineVersion();
    // Takes the engine's version into the caption and the ROM statuses into
    // the catalogue (from the status cache, else by looking for the zips),
    // once; later calls do nothing.
    void ReadCatalogue();

    // Fills the filter boxes, filters and sorts the list and selects the
    // saved game, once; later calls do nothing.
    void EnsureListBuilt();

    // The browser's bounds, selection and columns as they are now, for the
    // settings file (the list is built first).
    void StoreWindowSettings(SettingsWindowValues& values);

    // Filters and sorts the catalogue into the list again, keeps the selected
    // game selected (else the first row) and shows the row count.
    void UpdateListView();
    // After an audit: repaints every row, enables "OK" for an available focus
    // row and shows the available count. Does not filter again.
    void RefreshRowsAndCounts();
    // Repaints the row at `row` after its game's status changed.
    void RepaintRow(int32_t row);

    // The Zip of the row last selected; empty when the list has no rows.
    const std::string& SelectedZip() const { return selected_zip_; }

    // The rescan state: while it runs, "&Rescan", "&Options...", "&Audit..."
    // and "OK" are disabled, the list has no context menu, a selection enables
    // nothing, a double-click chooses nothing and "Cancel" stops the rescan
    // instead of closing. Leaving it enables "&Rescan" and "&Options...", and
    // "&Audit..." when the list has rows; the rescan then calls RefreshRowsAndCounts.
    void SetScanRunning(bool running);
    bool ScanRunning() const { return scan_running_; }

signals:
    // "&Options..." was clicked: whoever created the windows opens the
    // options dialog modally.
    void optionsRequested();

public:
    // Asks where to save a file: the dialog's caption, the suggested path and
    // the file type filter; an empty answer saves nothing. By default the
    // platform's save dialog.
    std::function<QString(const QString& caption, const QString& suggested_path,
                          const QString& filter)>
        AskSavePath;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateBrowserPage();
    void Initialize();
    void PlaceAndFocus();
    void ApplyListFont();
    void ApplyColumnSettings();
    void FillManufacturerBox();
    void SelectSystemItem();
    void EnsureSortKeys();
    GameSearch CurrentSearch();
    void SelectRow(int32_t row);
    void ScrollRowIntoView(int32_t row);
    void ShowNoRows();
    void SetColumnOrder(const RomColumnValues& order);
    void SetColumnWidths(const RomColumnValues& widths);
    int32_t FocusRow() const;

    // Handlers
    void ShowSelectedGame(int32_t row);
    void ChooseDoubleClickedGame();
    void SortByColumn(int column);
    void FilterByMaker(int index);
    void RememberMakerFilter();
    void FilterBySystem(int index);
    void RememberSystemFilter();
    void FilterByCondition(int index);
    void RememberConditionFilter();
    void ChooseFocusedGame();
    void CancelOrStopRescan();
    void ShowOptions();
    void ResetFilters();
    void SearchFor(const QString& typed);
    void FocusSearchField();
    bool ClearSearchOnEscape(QEvent* event);
    void ResetLayout();
    void LayOutStatusBar();

    // The audit's part of the window (ROM status cache, quick scan, rescan,
    // single-set audit).
    void ReadRomStatuses();
    void WriteRomStatusCache();
    std::string CacheFolder() const;
    void ConnectRescanButton();
    void StopRescan();
    void Rescan();
    void StartRescan(bool full);
    void ContinueRescan();
    void WakeRescan();
    void FinishRescan();
    void AuditFocusRow();
    void ShowRescanReport(const RescanReport& report);
    void LeaveRescanState();
    RomInfoWindow* InfoWindow();

    // Audit reports (rom_browser_report.cpp): the detailed audit of every
    // listed set, saved as a text report or as a fixdat.
    void SaveAuditReport();
    void SaveFixdat();
    bool AuditListedSetsWithProgress(AuditFindings& findings);
    QString SavePath(const QString& caption, const QString& file_name, const QString& filter);

    Program& program_;
    Settings& settings_;
    GameCatalogue& catalogue_;
    RomSortKeys sort_keys_;
    std::unique_ptr<GameSearchIndex> search_index_;  // built on the first search
    std::vector<QString> search_words_;              // folded words of the search field
    std::string selected_zip_;
    bool catalogue_read_ = false;
    bool list_built_ = false;
    bool scan_running_ = false;
    std::atomic<bool> scan_stop_requested_{false};  // "Cancel" asked the running rescan to stop
    // The zip directories of the last rescan, read from their file at the first rescan.
    std::unique_ptr<ZipListingCache> zip_cache_;
    // The engine's answers about every set, asked at the first rescan.
    std::shared_ptr<const SetRomTable> rescan_sets_;
    bool rescan_waiting_ = false;                  // it waits for the workers' next result
    std::atomic<bool> rescan_wake_posted_{false};  // a worker's wake-up is on its way
    // The running rescan; declared last of these, so its workers end first.
    std::unique_ptr<RescanSession> rescan_session_;
    RomInfoWindow* own_rom_info_ =
        nullptr;                // made on first use when no owner holds a RomInfoWindow
    int filter_box_index_ = 0;  // the filter box's index at its focus or its last handled change

    // Controls
    QTabWidget* page_tabs_ = nullptr;     // "ROM Browser " and the disabled "Album Editor "
    QWidget* browser_page_ = nullptr;     // the browser page
    QLabel* total_label_ = nullptr;       // GameCount
    QLabel* available_label_ = nullptr;   // AvailableCount
    QLabel* displayed_label_ = nullptr;   // row count
    QComboBox* maker_filter_ = nullptr;   // manufacturer filter
    QComboBox* system_filter_ = nullptr;  // system filter
    QLineEdit* search_field_ = nullptr;   // words of title, set name or maker
    QTableView* game_table_ = nullptr;
    RomListModel* model_ = nullptr;
    RomListHeader* header_ = nullptr;
    QWidget* bottom_bar_ = nullptr;          // the bottom bar
    QComboBox* condition_filter_ = nullptr;  // ROM condition filter
    QPushButton* options_button_ = nullptr;
    QPushButton* rescan_button_ = nullptr;
    QPushButton* audit_button_ = nullptr;
    QPushButton* ok_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    QWidget* status_bar_ = nullptr;
    QLabel* scan_status_label_ = nullptr;   // rescan progress text
    QLabel* audit_status_label_ = nullptr;  // set being audited
    QWidget* SizeGripPanel = nullptr;
    QProgressBar* progress_bar_ = nullptr;
    int progress_panel_width_ = 0;
    QMenu* game_menu_ = nullptr;  // on the list
    QAction* audit_action_ = nullptr;
    QAction* favorites_action_ = nullptr;
    QAction* save_report_action_ = nullptr;
    QAction* save_fixdat_action_ = nullptr;
    QMenu* filter_menu_ = nullptr;  // on the filter boxes
    QMenu* layout_menu_ = nullptr;  // on the empty areas
};
