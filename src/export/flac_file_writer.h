// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <FLAC/format.h>
#include <FLAC/stream_encoder.h>
#include <QSaveFile>

#include <cstdint>
#include <memory>
#include <string>

#include "export/export_plan.h"

// One 16-bit stereo FLAC file with Vorbis comments, encoded as the samples
// come. It is written to a temporary file beside its place and takes the
// place (replacing a file of the same name) only at Commit, so that a cancel
// or a failure leaves whatever was there before and nothing half-written.
class FlacFileWriter {
public:
    FlacFileWriter();
    ~FlacFileWriter();  // without Commit: the temporary file is removed
    FlacFileWriter(const FlacFileWriter&) = delete;
    FlacFileWriter& operator=(const FlacFileWriter&) = delete;

    // `frame_count` is what the file is expected to hold (a shorter song
    // still makes a valid file). False with Error() when the file cannot be
    // begun.
    bool Open(const QString& path, int32_t sample_rate, int64_t frame_count,
              const ExportTags& tags);
    // Interleaved left, right.
    bool Write(const int16_t* frames, int32_t frame_count);
    // Finishes the stream and puts the file in its place.
    bool Commit();
    // The reason of the last failure, for a message.
    const std::string& Error() const { return error_; }

    // What the encoder's callbacks need.
    QSaveFile& File() { return file_; }

private:
    bool Fail(const std::string& reason);
    void Release();

    QSaveFile file_;
    FLAC__StreamEncoder* encoder_ = nullptr;
    FLAC__StreamMetadata* comments_ = nullptr;
    std::unique_ptr<int32_t[]> wide_samples_;
    int32_t wide_capacity_frames_ = 0;
    std::string error_;
};
