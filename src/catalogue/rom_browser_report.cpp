// SPDX-License-Identifier: GPL-3.0-or-later
// The ROM browser's audit reports: every listed set audited in detail, the
// findings saved as a text report or as a fixdat for ROM managers.
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>

#include "catalogue/audit_report.h"
#include "catalogue/rom_browser_window.h"
#include "catalogue/rom_directories.h"
#include "catalogue/rom_list_model.h"
#include "platform/atomic_file.h"
#include "platform/message_boxes.h"

namespace {

QString AuditedWhen() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void ShowMessage(QWidget* parent, const QString& text, MessageBoxes::Icon icon) {
    MessageBoxes::Show(parent, QStringLiteral("Wicket"), text, icon);
}

// Writes the whole file or nothing and tells the user where it went.
void SaveAndTell(QWidget* parent, const QString& path, const std::string& bytes,
                 const QString& what_was_saved) {
    const std::string error = WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    if (!error.empty()) {
        ShowMessage(parent,
                    QStringLiteral("The file was not saved. ") + QString::fromStdString(error),
                    MessageBoxes::Icon::Error);
        return;
    }
    ShowMessage(parent,
                what_was_saved + QStringLiteral(" was saved to\n") + QDir::toNativeSeparators(path),
                MessageBoxes::Icon::Information);
}

}  // namespace

void RomBrowserWindow::SaveAuditReport() {
    if (scan_running_) return;
    const QString path =
        SavePath(QStringLiteral("Save audit report"), QStringLiteral("audit report.txt"),
                 QStringLiteral("Text files (*.txt);;All files (*)"));
    if (path.isEmpty()) return;
    AuditFindings findings;
    if (!AuditListedSetsWithProgress(findings)) return;
    const std::string report = AuditReportText(findings, AuditedWhen().toStdString());
    SaveAndTell(this, path, report,
                QStringLiteral("The audit report of %1 sets (%2 problems)")
                    .arg(findings.audited_sets)
                    .arg(findings.ProblemCount()));
}

void RomBrowserWindow::SaveFixdat() {
    if (scan_running_) return;
    const QString path = SavePath(QStringLiteral("Save fixdat"), QStringLiteral("fixdat.dat"),
                                  QStringLiteral("DAT files (*.dat *.xml);;All files (*)"));
    if (path.isEmpty()) return;
    AuditFindings findings;
    if (!AuditListedSetsWithProgress(findings)) return;
    const std::string description =
        "Files missing or wrong in the sets audited " + AuditedWhen().toStdString();
    const std::string xml = FixdatXml(findings, "Wicket fixdat", description);
    int32_t sets = 0;
    for (const SetFindings& set : findings.sets) {
        for (const AuditProblem& problem : set.problems) {
            if (problem.kind == AuditProblemKind::Missing ||
                problem.kind == AuditProblemKind::WrongCrc) {
                ++sets;
                break;
            }
        }
    }
    SaveAndTell(this, path, xml,
                QStringLiteral("The fixdat of %1 incomplete sets (of %2 audited)")
                    .arg(sets)
                    .arg(findings.audited_sets));
}

// The detailed audit of every listed set, with a progress box that can stop
// it. Statuses change as the sets are audited, also when stopped; false when
// the user stopped it and nothing is to be saved.
bool RomBrowserWindow::AuditListedSetsWithProgress(AuditFindings& findings) {
    const std::vector<int32_t>& games = model_->DisplayList();
    const int count = static_cast<int>(games.size());
    QProgressDialog progress(QStringLiteral("Auditing the listed sets..."),
                             QStringLiteral("Cancel"), 0, count, this);
    progress.setWindowTitle(QStringLiteral("Wicket"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const std::vector<std::string> rom_dirs =
        ResolveRomDirectories(settings_.ROM_PATH, program_.state.AppDir);
    findings = AuditListedSets(catalogue_, *program_.engine, rom_dirs, games, settings_.LANGUAGE,
                               [&progress](int32_t audited) {
                                   progress.setValue(audited);
                                   return !progress.wasCanceled();
                               });
    const bool stopped = progress.wasCanceled();
    progress.reset();
    RefreshRowsAndCounts();
    if (stopped) {
        ShowMessage(this, QStringLiteral("The audit was stopped; nothing was saved."),
                    MessageBoxes::Icon::Information);
    }
    return !stopped;
}

QString RomBrowserWindow::SavePath(const QString& caption, const QString& file_name,
                                   const QString& filter) {
    const QString suggested = QDir::home().filePath(file_name);
    if (AskSavePath) return AskSavePath(caption, suggested, filter);
    return QFileDialog::getSaveFileName(this, caption, suggested, filter);
}
