// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/flac_file_writer.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>

namespace {

// Level 3 is the fastest with linear prediction: on chip music its files are
// within a percent of level 5's at two thirds of the time, which keeps a
// whole game's export well within half a minute.
constexpr unsigned kCompressionLevel = 3;

// The encoder's write callback: the client data is the FlacFileWriter handed to init_stream, so
// the bytes go into its QSaveFile. A short write returns a fatal status, which makes the encoder's
// process or finish call fail; Write and Commit then report the file's error.
FLAC__StreamEncoderWriteStatus WriteBytes(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                          size_t bytes, uint32_t, uint32_t, void* writer) {
    QSaveFile& file = static_cast<FlacFileWriter*>(writer)->File();
    const qint64 written =
        file.write(reinterpret_cast<const char*>(buffer), static_cast<qint64>(bytes));
    return written == static_cast<qint64>(bytes) ? FLAC__STREAM_ENCODER_WRITE_STATUS_OK
                                                 : FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
}

// The encoder goes back to the start at the end to fill in the length and
// the checksum.
FLAC__StreamEncoderSeekStatus SeekTo(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                     void* writer) {
    // Offsets count from the start of the temporary file, which is where the encoder's output
    // begins.
    QSaveFile& file = static_cast<FlacFileWriter*>(writer)->File();
    return file.seek(static_cast<qint64>(offset)) ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK
                                                  : FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
}

// Reports the current position of the QSaveFile; this callback has no failure case of its own.
FLAC__StreamEncoderTellStatus TellAt(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                     void* writer) {
    *offset = static_cast<FLAC__uint64>(static_cast<FlacFileWriter*>(writer)->File().pos());
    return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
}

// An empty value adds no entry and still counts as success, so a missing tag is left out rather
// than written empty.
bool AddComment(FLAC__StreamMetadata* block, const char* name, const std::string& value) {
    if (value.empty()) return true;
    FLAC__StreamMetadata_VorbisComment_Entry entry;
    if (!FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, name,
                                                                        value.c_str()))
        return false;
    // copy false: the block takes the entry's memory.
    return FLAC__metadata_object_vorbiscomment_append_comment(block, entry, false);
}

}  // namespace

FlacFileWriter::FlacFileWriter() = default;

// The encoder goes first because deleting it may still write through the callbacks into file_;
// only then is the temporary file discarded.
FlacFileWriter::~FlacFileWriter() {
    Release();
    file_.cancelWriting();
}

// Always returns false, so callers can write `return Fail(...)`. Afterwards encoder_ is null, so
// later Write or Commit calls return false and leave error_ as it is.
bool FlacFileWriter::Fail(const std::string& reason) {
    error_ = reason;
    Release();
    file_.cancelWriting();
    return false;
}

// The pointers are nulled so that a Release from Fail followed by the one in the destructor frees
// nothing twice. The encoder is deleted before comments_ because it was given a pointer to that
// block.
void FlacFileWriter::Release() {
    if (encoder_) FLAC__stream_encoder_delete(encoder_);  // finishes an unfinished stream
    encoder_ = nullptr;
    if (comments_) FLAC__metadata_object_delete(comments_);
    comments_ = nullptr;
}

bool FlacFileWriter::Open(const QString& path, int32_t sample_rate, int64_t frame_count,
                          const ExportTags& tags) {
    file_.setFileName(path);
    // QSaveFile writes to a temporary file; the file at `path` is untouched until commit.
    if (!file_.open(QIODevice::WriteOnly)) return Fail(file_.errorString().toStdString());

    // comments_ stays owned by this writer; set_metadata only points the encoder at it.
    comments_ = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    const std::string track = std::to_string(tags.track_number);
    if (!comments_ || !AddComment(comments_, "TITLE", tags.title) ||
        !AddComment(comments_, "ALBUM", tags.album) ||
        !AddComment(comments_, "ARTIST", tags.artist) ||
        !AddComment(comments_, "DATE", tags.date) || !AddComment(comments_, "TRACKNUMBER", track) ||
        !AddComment(comments_, "COMMENT", tags.comment))
        return Fail("the tags could not be made");

    encoder_ = FLAC__stream_encoder_new();
    if (!encoder_) return Fail("out of memory");
    // The settings are made before init_stream, since libFLAC accepts them only before the stream
    // is initialised.
    FLAC__stream_encoder_set_channels(encoder_, 2);
    FLAC__stream_encoder_set_bits_per_sample(encoder_, 16);
    FLAC__stream_encoder_set_sample_rate(encoder_, static_cast<uint32_t>(sample_rate));
    FLAC__stream_encoder_set_compression_level(encoder_, kCompressionLevel);
    // The estimate counts frames (samples per channel) and goes into the stream header; finish
    // rewrites the header with the real count through SeekTo.
    FLAC__stream_encoder_set_total_samples_estimate(encoder_,
                                                    static_cast<FLAC__uint64>(frame_count));
    FLAC__stream_encoder_set_metadata(encoder_, &comments_, 1);
    const FLAC__StreamEncoderInitStatus status =
        FLAC__stream_encoder_init_stream(encoder_, WriteBytes, SeekTo, TellAt, nullptr, this);
    if (status != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
        return Fail(std::string("the encoder refused: ") +
                    FLAC__StreamEncoderInitStatusString[status]);
    return true;
}

bool FlacFileWriter::Write(const int16_t* frames, int32_t frame_count) {
    if (!encoder_) return false;
    // The buffer only grows: the first 16384-frame chunk allocates 32768 int32 values, and shorter
    // chunks later reuse them.
    if (frame_count > wide_capacity_frames_) {
        wide_samples_ = std::make_unique<int32_t[]>(2 * static_cast<size_t>(frame_count));
        wide_capacity_frames_ = frame_count;
    }
    // libFLAC takes 32-bit samples; each 16-bit value is copied unchanged, so the range stays that
    // of 16 bits.
    for (int64_t i = 0; i < 2 * static_cast<int64_t>(frame_count); ++i)
        wide_samples_[static_cast<size_t>(i)] = frames[i];
    if (FLAC__stream_encoder_process_interleaved(encoder_, wide_samples_.get(),
                                                 static_cast<uint32_t>(frame_count)))
        return true;
    // A failed write callback leaves the encoder with only a generic error state, so the file's
    // own error is preferred when there is one.
    const std::string reason = file_.error() != QFileDevice::NoError
                                   ? file_.errorString().toStdString()
                                   : FLAC__stream_encoder_get_resolved_state_string(encoder_);
    return Fail(reason);
}

bool FlacFileWriter::Commit() {
    if (!encoder_) return false;
    // Encodes the samples still buffered, then seeks back to complete the stream header.
    const bool finished = FLAC__stream_encoder_finish(encoder_);
    if (!finished) {
        const std::string reason = file_.error() != QFileDevice::NoError
                                       ? file_.errorString().toStdString()
                                       : FLAC__stream_encoder_get_resolved_state_string(encoder_);
        return Fail(reason);
    }
    // With the encoder and comments freed, encoder_ is null, so a second Commit returns false.
    Release();
    if (!file_.commit()) return Fail(file_.errorString().toStdString());
    return true;
}
