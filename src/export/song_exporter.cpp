// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/song_exporter.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include "export/export_job.h"
#include "model/program.h"
#include "platform/message_boxes.h"

namespace {

const char* const kCaption = "Wicket - Export Songs";

// All songs, the selected one, or nothing when the user cancels. Asked only
// when a song entry is selected.
std::optional<int32_t> AskWhichSongs(QWidget* window, const Program& program,
                                     int32_t selected_row) {
    // A song is selected only when a list is loaded, the row is inside it and its entry's Song is
    // not negative. In every other case the answer is -1, all songs, and no question is asked.
    const bool song_selected = program.state.ListLoaded && selected_row >= 0 &&
                               static_cast<size_t>(selected_row) < program.track_list.size() &&
                               program.track_list[static_cast<size_t>(selected_row)].Song >= 0;
    if (!song_selected) return -1;
    QMessageBox box(QMessageBox::Question, kCaption, "Export which songs?", QMessageBox::Cancel,
                    window);
    QPushButton* all = box.addButton("&All Songs", QMessageBox::AcceptRole);
    QPushButton* selected = box.addButton("&Selected Song", QMessageBox::AcceptRole);
    box.setDefaultButton(all);
    box.exec();
    if (box.clickedButton() == all) return -1;
    if (box.clickedButton() == selected) return selected_row;
    // Cancel, or closing the box, leaves neither button clicked.
    return std::nullopt;
}

}  // namespace

SongExporter::SongExporter(Program& program, QObject* parent)
    : QObject(parent), program_(program) {}

SongExporter::~SongExporter() { delete job_; }

// The job is disconnected first so that the finished handler cannot run; that handler would show a
// message and emit exportFinished. progress_ is a QPointer, so deleting it when it is already gone
// deletes nothing.
void SongExporter::Abandon() {
    if (!job_) return;
    job_->disconnect(this);
    delete job_;  // cancels and waits for the song being written to be dropped
    job_ = nullptr;
    delete progress_;
}

void SongExporter::ExportSongs(QWidget* window, int32_t selected_row) {
    // Only one export runs at a time: job_ stays set until the finished handler clears it.
    if (job_ || !CanExportSongs(program_)) return;
    const std::optional<int32_t> row = AskWhichSongs(window, program_, selected_row);
    if (!row) return;
    const QString folder = QFileDialog::getExistingDirectory(window, "Export Songs To");
    // An empty folder means the folder dialog was cancelled.
    if (folder.isEmpty()) return;
    ExportSongsTo(window, folder, *row);
}

void SongExporter::ExportSongsTo(QWidget* window, const QString& folder, int32_t selected_row) {
    if (job_ || !CanExportSongs(program_)) return;
    // The plan is made here on the GUI thread, before the job exists; the job receives it by move.
    ExportPlan plan = PlanLoadedGameExport(program_, selected_row);
    if (plan.songs.empty()) {
        MessageBoxes::Show(window, kCaption, "There are no songs to export.",
                           MessageBoxes::Icon::Information);
        return;
    }
    job_ = new ExportJob(*program_.engine, std::move(plan), folder);

    // The range is 0 to 1000 because progress arrives in thousandths.
    progress_ = new QProgressDialog("Exporting...", "Cancel", 0, 1000, window);
    progress_->setObjectName("export_progress_");
    progress_->setWindowTitle(kCaption);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    // With auto-close and auto-reset off, reaching 1000 neither hides nor resets the dialog; it
    // stays until the finished handler deletes it.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    // Cancel takes effect only between chunks, so the dialog stays up until finished arrives.
    connect(progress_, &QProgressDialog::canceled, job_, &ExportJob::Cancel);
    connect(job_, &ExportJob::progressed, progress_,
            [progress = progress_](int permille, const QString& file_name) {
                progress->setLabelText("Exporting " + file_name);
                progress->setValue(permille);
            });
    connect(job_, &ExportJob::finished, this,
            [this, window = QPointer<QWidget>(window), folder](const ExportOutcome& outcome) {
                delete progress_;
                // deleteLater because this handler runs from the job's own signal. job_ is cleared
                // at once, so a new export can start and Abandon finds nothing to stop.
                job_->deleteLater();
                job_ = nullptr;
                ShowOutcome(window, folder, outcome);
                emit exportFinished(outcome);
            });
    progress_->show();
    // Started only after every connection is made, so no progress or finished signal is missed.
    job_->Start();
}

void SongExporter::ShowOutcome(QWidget* window, const QString& folder,
                               const ExportOutcome& outcome) {
    switch (outcome.result) {
        case ExportResult::Done:
            MessageBoxes::Show(window, kCaption,
                               QString("%1 song(s) exported to %2.")
                                   .arg(outcome.files_written)
                                   .arg(QDir::toNativeSeparators(folder)),
                               MessageBoxes::Icon::Information);
            break;
        case ExportResult::Cancelled:
            // The user asked to cancel, so no message is shown.
            break;
        case ExportResult::Failed:
            MessageBoxes::Show(window, kCaption, QString::fromStdString(ExportFailureText(outcome)),
                               MessageBoxes::Icon::Error);
            break;
    }
}
