// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_job.h"

#include "model/program.h"

bool CanExportSongs(const Program& program) {
    return program.state.GameLoaded && program.engine && program.engine->HasRender();
}

ExportPlan PlanLoadedGameExport(const Program& program, int32_t selected_row) {
    const PlayerState& state = program.state;
    ExportGame game;
    if (state.GameIndex >= 0 && state.GameIndex < program.catalogue.GameCount()) {
        const GameRecord& record = program.catalogue.games[static_cast<size_t>(state.GameIndex)];
        game = {record.Desc, record.Maker, record.Year, record.Zip};
    }
    const std::vector<ExportChoice> choices =
        ChooseExportSongs(program.track_list, state.ListLoaded, state.HighestSong, selected_row);
    return PlanExport(choices, game, program.settings);
}

ExportJob::ExportJob(EngineApi& engine, ExportPlan plan, QString folder, QObject* parent)
    : QObject(parent), engine_(engine), plan_(std::move(plan)), folder_(std::move(folder)) {
    qRegisterMetaType<ExportOutcome>();
}

ExportJob::~ExportJob() {
    if (!thread_) return;
    cancel_ = true;
    thread_->wait();
    delete thread_;
}

void ExportJob::Start() {
    if (thread_) return;
    thread_ = QThread::create([this] {
        int last_permille = -1;
        int32_t last_song = -1;
        const auto report = [&](const ExportProgress& progress) {
            const int permille =
                progress.frames_total > 0
                    ? static_cast<int>(progress.frames_done * 1000 / progress.frames_total)
                    : 0;
            if (permille == last_permille && progress.song_index == last_song) return;
            last_permille = permille;
            last_song = progress.song_index;
            const ExportSong& song = plan_.songs[static_cast<size_t>(progress.song_index)];
            emit progressed(permille, QString::fromStdString(song.file_name));
        };
        const ExportOutcome outcome =
            RunExport(engine_, plan_, folder_.toStdString(), cancel_, report);
        emit finished(outcome);
    });
    thread_->start();
}
