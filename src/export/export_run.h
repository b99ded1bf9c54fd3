// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "export/export_plan.h"

class EngineApi;

// How far an export has come: frames of all its songs together.
struct ExportProgress {
    int32_t song_index = 0;  // the song being written
    int64_t frames_done = 0;
    int64_t frames_total = 0;
};

enum class ExportResult {
    Done,
    Cancelled,
    Failed,
};

struct ExportOutcome {
    ExportResult result = ExportResult::Done;
    int32_t files_written = 0;
    std::string failed_file;  // the file that could not be written, with its folder
    std::string reason;
};

// Frames rendered and encoded in one step; cancel is looked at between steps.
inline constexpr int32_t kExportChunkFrames = 16384;

// Renders each song of `plan` through the engine, fades it and writes it as a
// FLAC file into `folder`, in the plan's order. Stops at the first failure,
// and between chunks when `cancel` is set; the song being written then leaves
// no file, and the songs finished before it stay. Runs on any thread.
ExportOutcome RunExport(EngineApi& engine, const ExportPlan& plan, const std::string& folder,
                        const std::atomic<bool>& cancel,
                        const std::function<void(const ExportProgress&)>& progress);

// The message for a failed export, naming the file.
std::string ExportFailureText(const ExportOutcome& outcome);
