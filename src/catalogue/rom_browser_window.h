#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

#include "app/program.h"
#include "catalogue/rom_columns.h"
#include "catalogue/rom_list_sort.h"
#include "settings/settings_file.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class RomListHeader;
class RomListModel;
class TForm5;
struct RescanReport;

// The ROM browser, created hidden at start-up and shown modally by the
// player's Load command. On "OK" or a double-click it sets GameIndex to the
// chosen game, on "Cancel" to -1.
class TForm3 : public QDialog {
    Q_OBJECT

public:
    TForm3(Program& program, QWidget* owner);
    ~TForm3() override;

    // The browser's bounds, selection and columns as they are now, for the settings file.
    void StoreWindowSettings(SettingsWindowValues& values) const;

    // Filters and sorts the catalogue into the list again, keeps the selected
    // game selected (else the first row) and shows the row count.
    void UpdateListView();
    // After an audit: repaints every row, enables "OK" for an available focus
    // row and shows the available count. Does not filter again.
    void Update_list_box2();
    // Repaints the row at `row` after its game's status changed.
    void RepaintRow(int32_t row);

    // The Zip of the row last selected; empty when the list has no rows.
    const std::string& SelectedZip() const { return selected_zip_; }

    // The rescan state: while it runs, "&Rescan", "&Options...", "&Audit..."
    // and "OK" are disabled, the list has no context menu, a selection enables
    // nothing, a double-click chooses nothing and "Cancel" stops the rescan
    // instead of closing. Leaving it enables "&Rescan" and "&Options...", and
    // "&Audit..." when the list has rows; the rescan then calls Update_list_box2.
    void SetScanRunning(bool running);
    bool ScanRunning() const { return scan_running_; }

    // Opens the options dialog modally. By default the program's "Options"
    // dialog (the owner's TForm4), when there is one.
    std::function<void()> OpenOptions;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateBrowserPage();
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void ApplyListFont();
    void ApplyColumnSettings();
    void FillManufacturerBox();
    void SelectSystemItem();
    void EnsureSortKeys();
    void SelectRow(int32_t row);
    void ScrollRowIntoView(int32_t row);
    void ShowNoRows();
    void SetColumnOrder(const RomColumnValues& order);
    void SetColumnWidths(const RomColumnValues& widths);
    int32_t FocusRow() const;

    // Handlers
    void ListView1SelectItem(int32_t row);
    void ListView1DblClick();
    void ListView1ColumnClick(int column);
    void ComboBox1Change(int index);
    void ComboBox1Enter();
    void ComboBox2Change(int index);
    void ComboBox2Enter();
    void ComboBox3Change(int index);
    void ComboBox3Enter();
    void btnOKClick();
    void btnCancelClick();
    void btnOptionsClick();
    void ResetSearchCondition1Click();
    void Resetwindowandlistviewarrangement1Click();
    void StatusBar1Resize();

    // The audit's part of the window (ROM status cache, quick scan, rescan,
    // single-set audit).
    void ReadRomStatuses();
    void WriteRomStatusCache();
    void StopRescan();
    void btnRescanClick();
    void btnAuditClick();
    void popRomInfoClick();
    void AuditFocusRow();
    void ShowRescanReport(const RescanReport& report);
    void LeaveRescanState();
    TForm5* RomInfoWindow();

    Program& program_;
    Settings& settings_;
    GameCatalogue& catalogue_;
    RomSortKeys sort_keys_;
    std::string selected_zip_;
    bool scan_running_ = false;
    std::atomic<bool> scan_stop_requested_{false};  // "Cancel" asked the running rescan to stop
    TForm5* own_rom_info_ = nullptr;  // made on first use when no owner holds a TForm5
    int filter_box_index_ = 0;  // the filter box's index at its focus or its last handled change

    // Controls
    QTabWidget* PageControl1 = nullptr;  // "ROM Browser " and the disabled "Album Editor "
    QWidget* TabSheet1 = nullptr;        // the browser page
    QLabel* lblTotal = nullptr;          // GameCount
    QLabel* lblAvailable = nullptr;      // AvailableCount
    QLabel* lblDisplayed = nullptr;      // row count
    QComboBox* ComboBox1 = nullptr;      // manufacturer filter
    QComboBox* ComboBox2 = nullptr;      // system filter
    QTableView* ListView1 = nullptr;
    RomListModel* model_ = nullptr;
    RomListHeader* header_ = nullptr;
    QWidget* Panel1 = nullptr;       // the bottom bar
    QComboBox* ComboBox3 = nullptr;  // ROM condition filter
    QPushButton* btnOptions = nullptr;
    QPushButton* btnRescan = nullptr;
    QPushButton* btnAudit = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QWidget* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;  // rescan progress text
    QLabel* StatusPanel2 = nullptr;  // set being audited
    QWidget* SizeGripPanel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    int status_panel3_width_ = 0;
    QMenu* PopupMenu1 = nullptr;  // on the list
    QAction* popRomInfo = nullptr;
    QAction* popFavorites = nullptr;
    QMenu* PopupMenu2 = nullptr;  // on the filter boxes
    QMenu* PopupMenu3 = nullptr;  // on the empty areas
};
