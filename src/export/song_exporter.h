// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>

#include "export/export_run.h"

class ExportJob;
class QProgressDialog;
class QWidget;
struct Program;

// "Export songs...": asks for the folder and the songs, runs the export with
// a progress dialog that can cancel it, and tells of a failure by its file.
class SongExporter : public QObject {
    Q_OBJECT

public:
    SongExporter(Program& program, QObject* parent);
    ~SongExporter() override;

    // `selected_row`: the track list's selected row, -1 for none. Does
    // nothing while an export runs or when export is not offered.
    void ExportSongs(QWidget* window, int32_t selected_row);

    // Tests: the folder and the choice are given instead of asked.
    void ExportSongsTo(QWidget* window, const QString& folder, int32_t selected_row);

    // Stops a running export and waits for its thread, without a message:
    // the program is ending and the engine with it.
    void Abandon();

signals:
    void exportFinished(const ExportOutcome& outcome);

private:
    void ShowOutcome(QWidget* window, const QString& folder, const ExportOutcome& outcome);

    Program& program_;
    ExportJob* job_ = nullptr;
    QPointer<QProgressDialog> progress_;
};
