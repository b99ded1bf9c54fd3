// SPDX-License-Identifier: GPL-3.0-or-later
#include "pack/gzip_inflate.h"

#include <zlib.h>

#include <algorithm>

namespace arcsnd {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

bool IsGzip(std::span<const uint8_t> data) {
    return data.size() >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

std::optional<std::vector<uint8_t>> InflateIfGzip(std::span<const uint8_t> data, std::string* error,
                                                  size_t max_bytes) {
    if (!IsGzip(data)) return std::vector<uint8_t>(data.begin(), data.end());

    z_stream stream{};
    // 16 + window bits: a gzip wrapper, not a raw or zlib one.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        SetError(error, "zlib could not start");
        return std::nullopt;
    }
    std::vector<uint8_t> output;
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(std::min<size_t>(data.size(), UINT32_MAX));
    int status = Z_OK;
    while (status == Z_OK) {
        const size_t chunk_bytes = 64 * 1024;
        if (output.size() >= max_bytes) break;
        const size_t room = std::min(chunk_bytes, max_bytes - output.size());
        const size_t used = output.size();
        output.resize(used + room);
        stream.next_out = output.data() + used;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        output.resize(used + room - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    const std::string zlib_message = stream.msg ? stream.msg : "?";
    inflateEnd(&stream);
    if (status == Z_STREAM_END) return output;
    if (status == Z_OK || status == Z_BUF_ERROR) {
        SetError(error, output.size() >= max_bytes ? "gzip data unpacks to more than " +
                                                         std::to_string(max_bytes >> 20) + " MiB"
                                                   : "gzip data is cut short");
    } else {
        SetError(error, "gzip data is damaged: " + zlib_message);
    }
    return std::nullopt;
}

}  // namespace arcsnd
