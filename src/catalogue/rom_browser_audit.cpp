// SPDX-License-Identifier: GPL-3.0-or-later
// The audit's side of the ROM browser: the ROM status cache, the quick
// availability scan, the full rescan and the single-set audit.
#include <exception>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtDebug>

#include "catalogue/rom_audit.h"
#include "catalogue/rom_browser_window.h"
#include "catalogue/rom_directories.h"
#include "catalogue/rom_info_window.h"
#include "catalogue/rom_list_model.h"
#include "catalogue/rom_rescan.h"
#include "catalogue/status_cache.h"
#include "catalogue/zip_cache.h"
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
    const StatusCacheRead cache = ReadStatusCache(catalogue_, CacheFolder());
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
    const std::string error = WriteStatusCache(catalogue_, CacheFolder());
    if (!error.empty() && !program_.state.WriteProblemShown) {
        // The window is being destroyed: the box has no owner.
        ShowError(nullptr, std::string("The ROM statuses were not saved to ") +
                               kStatusCacheFileName + ". " + error);
    }
}

// The folder of the ROM status cache and, beside it, the zip cache.
std::string RomBrowserWindow::CacheFolder() const { return StatusFolder(program_.state); }

// A click rescans what changed; Shift+click or "Full Rescan" from the
// button's context menu reads every zip again.
void RomBrowserWindow::ConnectRescanButton() {
    rescan_button_->setToolTip(
        QStringLiteral("Audits every set again, reading only the zips that changed since the "
                       "last rescan. Shift+click or right-click for a full rescan."));
    rescan_button_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(rescan_button_);
    QAction* full = menu->addAction(QStringLiteral("&Full Rescan"));
    full->setObjectName("full_rescan_action_");
    connect(full, &QAction::triggered, this, [this] { StartRescan(true); });
    connect(rescan_button_, &QWidget::customContextMenuRequested, this, [this, menu](QPoint at) {
        if (!scan_running_) menu->popup(rescan_button_->mapToGlobal(at));
    });
    connect(rescan_button_, &QPushButton::clicked, this, &RomBrowserWindow::Rescan);
}

// "Cancel" while a rescan runs: no further set is audited.
void RomBrowserWindow::StopRescan() {
    scan_stop_requested_ = true;
    // While it waits for the workers, nothing else would bring the stop to it.
    if (rescan_waiting_) ContinueRescan();
}

void RomBrowserWindow::Rescan() {
    StartRescan(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
}

// Starts the rescan and returns; the workers read the zips while the window
// goes on taking events, and ContinueRescan applies their results.
void RomBrowserWindow::StartRescan(bool full) {
    if (scan_running_) return;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    scan_stop_requested_ = false;
    SetScanRunning(true);
    try {
        const PlayerState& state = program_.state;
        RefreshListFlags(catalogue_, DataFolders(state), state.ListFolder);
        if (!zip_cache_) {
            zip_cache_ = std::make_unique<ZipListingCache>();
            zip_cache_->Load(JoinPath(CacheFolder(), kZipCacheFileName));
        }
        rescan_waiting_ = false;
        rescan_wake_posted_ = false;
        rescan_session_ = std::make_unique<RescanSession>(
            catalogue_, *program_.engine, ResolveRomDirectories(settings_.ROM_PATH, state.AppDir),
            *zip_cache_, [this] { WakeRescan(); }, RescanOptions{.full = full}, rescan_sets_);
        rescan_sets_ = rescan_session_->Sets();
    } catch (const std::exception& error) {
        ShowError(this, std::string("The rescan stopped early. ") + error.what());
        LeaveRescanState();
        return;
    }
    ContinueRescan();
}

// Runs on a worker thread when results came in: one wake-up at a time is
// queued to the window's thread.
void RomBrowserWindow::WakeRescan() {
    if (rescan_wake_posted_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (rescan_waiting_) ContinueRescan();
        },
        Qt::QueuedConnection);
}

// Applies the results that are in; after each report it returns to the event
// loop, so the window paints and takes "Cancel" between reports.
void RomBrowserWindow::ContinueRescan() {
    if (!rescan_session_) return;
    // Cleared before looking at the results: a result that comes in after the
    // look queues a fresh wake-up.
    rescan_wake_posted_ = false;
    rescan_waiting_ = false;
    try {
        const RescanSession::Step step = rescan_session_->Advance(scan_stop_requested_);
        if (step == RescanSession::Step::Waiting) {
            rescan_waiting_ = true;
            return;
        }
        ShowRescanReport(rescan_session_->PendingReport());
        if (step == RescanSession::Step::Report) {
            QTimer::singleShot(0, this, &RomBrowserWindow::ContinueRescan);
            return;
        }
    } catch (const std::exception& error) {
        // What was audited keeps its status, as after "Cancel".
        ShowError(this, std::string("The rescan stopped early. ") + error.what());
    }
    FinishRescan();
}

void RomBrowserWindow::FinishRescan() {
    rescan_session_.reset();
    rescan_waiting_ = false;
    // Without the file the next rescan reads every zip again, which costs only time.
    const std::string error = zip_cache_->Save(JoinPath(CacheFolder(), kZipCacheFileName));
    if (!error.empty()) qWarning("%s", error.c_str());
    LeaveRescanState();
}

// Runs on the UI thread between two sets, at most every few tens of
// milliseconds: shows what was audited since the last report and the set
// about to be audited.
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
