// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <FLAC/metadata.h>
#include <FLAC/stream_decoder.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A FLAC file as a standard reader sees it: the stream's sample count, the
// Vorbis comments and the decoded samples (interleaved left, right).
struct FlacReadBack {
    // True only when the decoder was set up, read to the end, passed the MD5 check in finish and
    // never reported an error.
    bool ok = false;  // decoded to the end, no error, checksum right
    bool decode_error = false;
    // STREAMINFO's total_samples counts samples per channel, so it equals the number of stereo
    // frames.
    uint64_t total_frames = 0;
    uint32_t sample_rate = 0;
    // Each Vorbis comment is split at its first '='; a later comment with the same name overwrites
    // the earlier one.
    std::map<std::string, std::string> tags;
    std::vector<int16_t> samples;
};

// Decoder write callback. It appends each block's channel 0 and channel 1 samples as left/right
// pairs narrowed to int16_t, so it reads stereo 16-bit streams.
inline FLAC__StreamDecoderWriteStatus CollectFrame(const FLAC__StreamDecoder*,
                                                   const FLAC__Frame* frame,
                                                   const FLAC__int32* const buffer[],
                                                   void* read_back) {
    auto& samples = static_cast<FlacReadBack*>(read_back)->samples;
    for (uint32_t i = 0; i < frame->header.blocksize; ++i) {
        samples.push_back(static_cast<int16_t>(buffer[0][i]));
        samples.push_back(static_cast<int16_t>(buffer[1][i]));
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// Decoder error callback. Decoding may carry on after it, so the flag is checked once decoding is
// done.
inline void NoteDecodeError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus,
                            void* read_back) {
    static_cast<FlacReadBack*>(read_back)->decode_error = true;
}

inline FlacReadBack ReadFlac(const std::string& path) {
    FlacReadBack read_back;
    FLAC__StreamMetadata info;
    // A missing or unreadable file returns with ok false and every field empty.
    if (!FLAC__metadata_get_streaminfo(path.c_str(), &info)) return read_back;
    read_back.total_frames = info.data.stream_info.total_samples;
    read_back.sample_rate = info.data.stream_info.sample_rate;
    FLAC__StreamMetadata* tags = nullptr;
    if (FLAC__metadata_get_tags(path.c_str(), &tags)) {
        const auto& comments = tags->data.vorbis_comment;
        for (uint32_t i = 0; i < comments.num_comments; ++i) {
            const std::string entry(reinterpret_cast<const char*>(comments.comments[i].entry),
                                    comments.comments[i].length);
            const size_t equals = entry.find('=');
            // Without '=', find gives npos and the key is the whole entry; npos + 1 wraps to 0, so
            // the value is the whole entry too. "TITLE=A=B" gives TITLE -> "A=B".
            read_back.tags[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
        FLAC__metadata_object_delete(tags);
    }
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    // MD5 checking has to be switched on before init to take effect.
    FLAC__stream_decoder_set_md5_checking(decoder, true);
    read_back.ok = FLAC__stream_decoder_init_file(decoder, path.c_str(), CollectFrame, nullptr,
                                                  NoteDecodeError, &read_back) ==
                   FLAC__STREAM_DECODER_INIT_STATUS_OK;
    if (read_back.ok) read_back.ok = FLAC__stream_decoder_process_until_end_of_stream(decoder);
    // finish checks the MD5 signature of the decoded samples
    if (!FLAC__stream_decoder_finish(decoder)) read_back.ok = false;
    FLAC__stream_decoder_delete(decoder);
    if (read_back.decode_error) read_back.ok = false;
    return read_back;
}
