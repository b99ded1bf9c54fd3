// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <string>

#include "export/export_plan.h"
#include "export/export_run.h"

class EngineApi;
struct Program;

// Export is offered only while a game is loaded on an engine that renders.
bool CanExportSongs(const Program& program);

// The plan for the loaded game: every song of its list (or, without one,
// every song number), or only the list entry at `selected_row` (-1: all).
ExportPlan PlanLoadedGameExport(const Program& program, int32_t selected_row);

// One export on a worker thread of its own. The engine must outlive the job;
// the job's signals arrive on the thread that made it.
class ExportJob : public QObject {
    Q_OBJECT

public:
    ExportJob(EngineApi& engine, ExportPlan plan, QString folder, QObject* parent = nullptr);
    // Cancels a running export and waits for it to stop.
    ~ExportJob() override;

    void Start();
    // Stops after the chunk being written; that song leaves no file.
    void Cancel() { cancel_ = true; }
    bool Running() const { return thread_ && thread_->isRunning(); }

signals:
    // 0..1000 of all frames; the file being written, without its folder.
    void progressed(int permille, const QString& file_name);
    void finished(const ExportOutcome& outcome);

private:
    EngineApi& engine_;
    const ExportPlan plan_;
    const QString folder_;
    std::atomic<bool> cancel_{false};
    QThread* thread_ = nullptr;
};

Q_DECLARE_METATYPE(ExportOutcome)
