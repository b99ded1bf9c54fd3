// The audit's side of the ROM browser: the ROM status cache, the quick
// availability scan, the full rescan and the single-set audit.
#include <exception>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

#include "catalogue/rom_audit.h"
#include "catalogue/rom_browser_window.h"
#include "catalogue/rom_directories.h"
#include "catalogue/rom_info_window.h"
#include "catalogue/rom_list_model.h"
#include "catalogue/rom_rescan.h"
#include "catalogue/status_cache.h"
#include "model/game_catalogue.h"
#include "platform/message_boxes.h"
#include "platform/text_codec.h"

namespace {

// "Auditing ROMs : 12.5 %", with the decimal separator of the user's locale.
QString RescanProgressText(double percent) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("Auditing ROMs : %1 %").arg(locale.toString(percent, 'f', 1));
}

void ShowError(QWidget* parent, const std::string& text) {
    MessageBoxes::Show(parent, QStringLiteral("Wicket - Error"), QString::fromStdString(text),
                       MessageBoxes::Icon::Error);
}

}  // namespace

// At creation: the status cache, or the quick scan when there is none; sets
// Status, AvailableCount and every game's HasList.
void RomBrowserWindow::ReadRomStatuses() {
    const PlayerState& state = program_.state;
    const StatusCacheRead cache = ReadStatusCache(catalogue_, StatusFolder(state));
    if (!cache.error.empty()) {
        ShowError(parentWidget(), std::string("The ROM statuses could not be read from ") +
                                      kStatusCacheFileName + ". " + cache.error);
    }
    // A cache that exists but cannot be opened tells nothing: the zips are looked for instead.
    if (!cache.read) {
        QuickAvailabilityScan(catalogue_, ResolveRomDirectories(settings_.ROM_PATH, state.AppDir));
    }
    RefreshListFlags(catalogue_, DataFolders(state), state.ListFolder);
}

// At exit: writes the status cache. A failed write leaves the old file as it was.
void RomBrowserWindow::WriteRomStatusCache() {
    const std::string error = WriteStatusCache(catalogue_, StatusFolder(program_.state));
    if (!error.empty() && !program_.state.WriteProblemShown) {
        // The window is being destroyed: the box has no owner.
        ShowError(nullptr, std::string("The ROM statuses were not saved to ") +
                               kStatusCacheFileName + ". " + error);
    }
}

// "Cancel" while a rescan runs: no further set is audited.
void RomBrowserWindow::StopRescan() { scan_stop_requested_ = true; }

void RomBrowserWindow::Rescan() {
    if (scan_running_) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    scan_stop_requested_ = false;
    SetScanRunning(true);
    try {
        const PlayerState& state = program_.state;
        RefreshListFlags(catalogue_, DataFolders(state), state.ListFolder);
        const std::vector<std::string> rom_dirs =
            ResolveRomDirectories(settings_.ROM_PATH, state.AppDir);
        RescanAllSets(catalogue_, *program_.engine, rom_dirs, scan_stop_requested_,
                      [this](const RescanReport& report) { ShowRescanReport(report); });
    } catch (const std::exception& error) {
        // What was audited keeps its status, as after "Cancel".
        ShowError(this, std::string("The rescan stopped early. ") + error.what());
    }
    LeaveRescanState();
}

// Runs on the UI thread between two sets, at most every few tens of
// milliseconds: shows what was audited since the last report and the set
// about to be audited, then lets the window paint and take "Cancel".
void RomBrowserWindow::ShowRescanReport(const RescanReport& report) {
    if (!report.results.empty()) {
        // The sets audited since the last report form one run of game numbers.
        const int32_t first = report.results.front().game;
        const int32_t last = report.results.back().game;
        const std::vector<int32_t>& rows = model_->DisplayList();
        for (size_t row = 0; row < rows.size(); ++row) {
            if (rows[row] >= first && rows[row] <= last) RepaintRow(static_cast<int32_t>(row));
        }
    }
    progress_bar_->setValue(report.audited);
    ShowCount(available_label_, report.available);
    if (report.next_game < 0) return;
    scan_status_label_->setText(RescanProgressText(report.percent));
    audit_status_label_->setText(DecodeText(
        catalogue_.games[static_cast<size_t>(report.next_game)].Zip, settings_.LANGUAGE));
    QCoreApplication::processEvents();
}

void RomBrowserWindow::LeaveRescanState() {
    scan_status_label_->clear();
    audit_status_label_->clear();
    progress_bar_->setValue(0);
    SetScanRunning(false);
    RefreshRowsAndCounts();
    scan_stop_requested_ = false;
    QGuiApplication::restoreOverrideCursor();
}

// The detailed audit of the focus row's game in the ROM information window.
void RomBrowserWindow::AuditFocusRow() {
    if (scan_running_) return;
    const GameRecord* game = model_->GameAt(FocusRow());
    if (!game) return;
    RomInfoWindow* info = InfoWindow();
    info->AuditSetDetailed(game->Index);
    info->exec();
    RefreshRowsAndCounts();
}

// The program's RomInfoWindow beside this window, or one of this window's own.
RomInfoWindow* RomBrowserWindow::InfoWindow() {
    if (QWidget* owner = parentWidget()) {
        if (auto* info = owner->findChild<RomInfoWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
            return info;
        }
    }
    if (!own_rom_info_) own_rom_info_ = new RomInfoWindow(program_, this);
    return own_rom_info_;
}
