// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_run.h"

#include <QDir>
#include <QString>

#include <vector>

#include "export/flac_file_writer.h"
#include "model/engine_api.h"

namespace {

// The result of one song, which RunExport turns into an ExportResult; anything but Written ends
// the whole export.
enum class SongResult {
    Written,
    Cancelled,
    Failed,
};

// Renders the song in chunks, fades each chunk and hands it to the encoder, adding to the shared
// progress as it goes. `reason` is set only on Failed. On Cancelled or Failed the writer is
// destroyed without Commit, so the song leaves no file.
SongResult ExportOneSong(EngineApi& engine, const ExportPlan& plan, const ExportSong& song,
                         const QString& path, const std::atomic<bool>& cancel,
                         ExportProgress& progress,
                         const std::function<void(const ExportProgress&)>& report,
                         std::string& reason) {
    FlacFileWriter writer;
    if (!writer.Open(path, plan.sample_rate, song.frame_count, song.tags)) {
        reason = writer.Error();
        return SongResult::Failed;
    }
    // Interleaved stereo holds two samples per frame: 16384 frames need 32768 int16 values.
    std::vector<int16_t> frames(2 * static_cast<size_t>(kExportChunkFrames));
    int64_t done = 0;
    while (done < song.frame_count) {
        // The flag is checked before each chunk, so a cancel waits for at most one chunk to
        // finish.
        if (cancel.load(std::memory_order_relaxed)) return SongResult::Cancelled;
        // The last chunk is shorter: for 40000 frames the chunks are 16384, 16384 and 7232.
        const int32_t wanted =
            static_cast<int32_t>(std::min<int64_t>(kExportChunkFrames, song.frame_count - done));
        // The engine counts frames in 32 bits; songs stay far below that.
        const int32_t got =
            engine.Render(song.song, static_cast<int32_t>(done), frames.data(), wanted);
        // A count below zero or above what was asked for is treated as an engine failure.
        if (got < 0 || got > wanted) {
            reason = "the engine could not render song " + std::to_string(song.song);
            return SongResult::Failed;
        }
        // The file then holds fewer frames than the writer was told, which still makes a valid
        // file.
        if (got == 0) break;  // the song came to its end
        // `done` is where this chunk starts within the song, which is what the fade needs to find
        // its level.
        ApplyExportFade(plan, song, done, frames.data(), got);
        if (!writer.Write(frames.data(), got)) {
            reason = writer.Error();
            return SongResult::Failed;
        }
        done += got;
        // `progress` is RunExport's state, so frames_done keeps counting across songs.
        progress.frames_done += got;
        if (report) report(progress);
    }
    // A song that ended early counts as whole.
    progress.frames_done += song.frame_count - done;
    // Reports only when frames were added just above; otherwise the last report in the loop
    // already showed this total.
    if (report && done < song.frame_count) report(progress);
    if (!writer.Commit()) {
        reason = writer.Error();
        return SongResult::Failed;
    }
    return SongResult::Written;
}

}  // namespace

// frames_total is summed before any song starts, so every report can be read against the whole
// export.
ExportOutcome RunExport(EngineApi& engine, const ExportPlan& plan, const std::string& folder,
                        const std::atomic<bool>& cancel,
                        const std::function<void(const ExportProgress&)>& progress) {
    ExportOutcome outcome;
    ExportProgress state;
    for (const ExportSong& song : plan.songs) state.frames_total += song.frame_count;
    const QDir target(QString::fromStdString(folder));

    for (size_t index = 0; index < plan.songs.size(); ++index) {
        const ExportSong& song = plan.songs[index];
        state.song_index = static_cast<int32_t>(index);
        // One report per song before it renders, so the new song_index shows even before its first
        // chunk.
        if (progress) progress(state);
        const QString path = target.filePath(QString::fromStdString(song.file_name));
        std::string reason;
        switch (ExportOneSong(engine, plan, song, path, cancel, state, progress, reason)) {
            case SongResult::Written:
                ++outcome.files_written;
                break;
            case SongResult::Cancelled:
                outcome.result = ExportResult::Cancelled;
                // Songs finished before this one are already committed and stay; files_written
                // counts them.
                return outcome;
            case SongResult::Failed:
                outcome.result = ExportResult::Failed;
                outcome.failed_file = path.toStdString();
                outcome.reason = reason;
                return outcome;
        }
    }
    // An empty plan returns Done with no files written.
    return outcome;
}

std::string ExportFailureText(const ExportOutcome& outcome) {
    // For example, one file written gives "1 file was written before it."
    return "Could not export \"" + outcome.failed_file + "\": " + outcome.reason + ".\n" +
           std::to_string(outcome.files_written) +
           (outcome.files_written == 1 ? " file was" : " files were") + " written before it.";
}
