// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm_fixture.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace {

void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// UTF-8 to UTF-16LE, enough for the tests' BMP and astral characters.
void AppendUtf16(std::vector<uint8_t>& out, const std::string& text) {
    auto unit = [&](uint32_t u) {
        out.push_back(static_cast<uint8_t>(u));
        out.push_back(static_cast<uint8_t>(u >> 8));
    };
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        uint32_t cp = 0;
        int extra = 0;
        if (lead < 0x80)
            cp = lead;
        else if (lead >> 5 == 6)
            cp = lead & 0x1F, extra = 1;
        else if (lead >> 4 == 14)
            cp = lead & 0x0F, extra = 2;
        else
            cp = lead & 0x07, extra = 3;
        for (int k = 1; k <= extra; ++k) cp = cp << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
        i += 1 + extra;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    unit(0);
}

}  // namespace

VgmBuilder& VgmBuilder::Clock(uint32_t header_offset, uint32_t raw_clock) {
    clocks_.emplace_back(header_offset, raw_clock);
    return *this;
}

VgmBuilder& VgmBuilder::Sn76489(uint8_t value) {
    commands_.push_back(0x50);
    commands_.push_back(value);
    return *this;
}

VgmBuilder& VgmBuilder::Ym2612(int port, uint8_t reg, uint8_t value) {
    commands_.push_back(port == 0 ? 0x52 : 0x53);
    commands_.push_back(reg);
    commands_.push_back(value);
    return *this;
}

VgmBuilder& VgmBuilder::SnTone(int channel, double frequency_hz, int volume) {
    const int period = static_cast<int>(std::lround(kSn76489Hz / (32.0 * frequency_hz)));
    Sn76489(static_cast<uint8_t>(0x80 | channel << 5 | (period & 0x0F)));
    Sn76489(static_cast<uint8_t>((period >> 4) & 0x3F));
    return Sn76489(static_cast<uint8_t>(0x90 | channel << 5 | (volume & 0x0F)));
}

VgmBuilder& VgmBuilder::Wait(uint32_t samples) {
    total_samples_ += samples;
    while (samples > 0) {
        const uint32_t step = std::min<uint32_t>(samples, 65535);
        commands_.push_back(0x61);
        commands_.push_back(static_cast<uint8_t>(step));
        commands_.push_back(static_cast<uint8_t>(step >> 8));
        samples -= step;
    }
    return *this;
}

VgmBuilder& VgmBuilder::Raw(std::vector<uint8_t> bytes) {
    commands_.insert(commands_.end(), bytes.begin(), bytes.end());
    return *this;
}

VgmBuilder& VgmBuilder::LoopHere() {
    loop_command_ = static_cast<int64_t>(commands_.size());
    loop_start_samples_ = total_samples_;
    return *this;
}

VgmBuilder& VgmBuilder::Gd3(std::vector<std::string> fields) {
    gd3_ = std::move(fields);
    return *this;
}

VgmBuilder& VgmBuilder::DataOffset(uint32_t absolute_offset) {
    data_offset_ = absolute_offset;
    return *this;
}

std::vector<uint8_t> VgmBuilder::Build() const {
    std::vector<uint8_t> bytes(data_offset_, 0);
    bytes[0] = 'V', bytes[1] = 'g', bytes[2] = 'm', bytes[3] = ' ';
    PutLe32(bytes, 0x08, 0x171);
    PutLe32(bytes, 0x18, total_samples_);
    PutLe32(bytes, 0x34, data_offset_ - 0x34);
    for (const auto& [offset, clock] : clocks_) {
        if (offset + 4 > data_offset_) throw std::logic_error("clock field past the header");
        PutLe32(bytes, offset, clock);
    }
    if (loop_command_ >= 0) {
        PutLe32(bytes, 0x1C, static_cast<uint32_t>(data_offset_ + loop_command_ - 0x1C));
        PutLe32(bytes, 0x20, total_samples_ - loop_start_samples_);
    }
    bytes.insert(bytes.end(), commands_.begin(), commands_.end());
    bytes.push_back(0x66);
    if (!gd3_.empty()) {
        PutLe32(bytes, 0x14, static_cast<uint32_t>(bytes.size() - 0x14));
        std::vector<uint8_t> strings;
        for (size_t i = 0; i < 11; ++i) AppendUtf16(strings, i < gd3_.size() ? gd3_[i] : "");
        const size_t tag = bytes.size();
        bytes.resize(tag + 12);
        bytes[tag] = 'G', bytes[tag + 1] = 'd', bytes[tag + 2] = '3', bytes[tag + 3] = ' ';
        PutLe32(bytes, tag + 4, 0x100);
        PutLe32(bytes, tag + 8, static_cast<uint32_t>(strings.size()));
        bytes.insert(bytes.end(), strings.begin(), strings.end());
    }
    PutLe32(bytes, 0x04, static_cast<uint32_t>(bytes.size() - 0x04));
    return bytes;
}

std::vector<uint8_t> SampleMegaDriveVgm(bool loops, double tone_hz, uint32_t seconds_x10) {
    constexpr uint32_t kRate = 44100;
    VgmBuilder vgm;
    vgm.Clock(0x0C, VgmBuilder::kSn76489Hz).Clock(0x2C, VgmBuilder::kYm2612Hz);
    // A YM2612 key-on of channel 1 with a plain algorithm-7 patch, so both chips sound.
    vgm.Ym2612(0, 0xB0, 0x07).Ym2612(0, 0xB4, 0xC0);
    for (uint8_t op = 0; op < 4; ++op) {
        vgm.Ym2612(0, 0x30 + op * 4, 0x01).Ym2612(0, 0x40 + op * 4, 0x20);
        vgm.Ym2612(0, 0x50 + op * 4, 0x1F).Ym2612(0, 0x80 + op * 4, 0x0F);
    }
    vgm.Ym2612(0, 0xA4, 0x22).Ym2612(0, 0xA0, 0x69).Ym2612(0, 0x28, 0xF0);
    vgm.SnTone(0, tone_hz, 2);
    const uint32_t half = seconds_x10 * kRate / 20;
    vgm.Wait(half);
    if (loops) vgm.LoopHere();
    vgm.SnTone(0, tone_hz, 2).Wait(seconds_x10 * kRate / 10 - half);
    vgm.Gd3({"Green Field", "緑の野原", "Test Game", "テストゲーム", "Sega Mega Drive",
             "メガドライブ", "Someone", "誰か", "1991", "a ripper", "notes"});
    return vgm.Build();
}

std::vector<uint8_t> GzipBytes(const std::vector<uint8_t>& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, data.size()) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<uint8_t> ToneNsf(int track_count) {
    std::vector<uint8_t> nsf(0x80, 0);
    const char magic[] = {'N', 'E', 'S', 'M', 0x1A};
    std::copy(std::begin(magic), std::end(magic), nsf.begin());
    nsf[0x05] = 1;  // version
    nsf[0x06] = static_cast<uint8_t>(track_count);
    nsf[0x07] = 1;                       // first track
    nsf[0x08] = 0x00, nsf[0x09] = 0x80;  // load at $8000
    nsf[0x0A] = 0x00, nsf[0x0B] = 0x80;  // init at $8000
    nsf[0x0C] = 0x20, nsf[0x0D] = 0x80;  // play at $8020
    const std::string title = "Tone Test";
    std::copy(title.begin(), title.end(), nsf.begin() + 0x0E);
    nsf[0x6E] = 0x1A, nsf[0x6F] = 0x41;  // 16666 us a frame (NTSC)
    // init (A = track): timer = 253 - 32 * A; pulse 1 at full constant
    // volume, length counter halted, so it sounds until the next track.
    const uint8_t code[] = {
        0x0A, 0x0A, 0x0A, 0x0A, 0x0A,  // ASL A, five times
        0x85, 0x00,                    // STA $00
        0xA9, 0xFD,                    // LDA #253
        0x38,                          // SEC
        0xE5, 0x00,                    // SBC $00
        0x8D, 0x02, 0x40,              // STA $4002
        0xA9, 0x01,                    // LDA #$01
        0x8D, 0x15, 0x40,              // STA $4015
        0xA9, 0xBF,                    // LDA #$BF
        0x8D, 0x00, 0x40,              // STA $4000
        0xA9, 0x00,                    // LDA #$00
        0x8D, 0x03, 0x40,              // STA $4003
        0x60,                          // RTS
    };
    std::vector<uint8_t> bank(0x40, 0xEA);  // NOPs up to the play routine
    std::copy(std::begin(code), std::end(code), bank.begin());
    bank[0x20] = 0x60;  // play: RTS
    nsf.insert(nsf.end(), bank.begin(), bank.end());
    return nsf;
}

// A ZX Spectrum AY file of two named songs whose code only returns. Its
// pointers are signed offsets from their own place, big-endian.
std::vector<uint8_t> TwoSongAy() {
    std::vector<uint8_t> ay{'Z', 'X', 'A', 'Y', 'E', 'M', 'U', 'L', 3, 0};
    ay.resize(20);
    auto put16 = [&](size_t at, int value) {
        ay[at] = static_cast<uint8_t>(value >> 8);
        ay[at + 1] = static_cast<uint8_t>(value);
    };
    auto point = [&](size_t at, size_t target) {
        put16(at, static_cast<int>(target) - static_cast<int>(at));
    };
    auto append = [&](std::string_view text) {
        const size_t at = ay.size();
        ay.insert(ay.end(), text.begin(), text.end());
        ay.push_back(0);
        return at;
    };
    point(12, append("Someone"));
    ay[16] = 1;  // songs - 1
    const size_t table = ay.size();
    ay.resize(table + 8);
    point(18, table);
    for (size_t song = 0; song < 2; ++song) {
        point(table + 4 * song, append(song == 0 ? "Lode" : "Runner"));
        const size_t data = ay.size();
        ay.resize(data + 14 + 6 + 8);
        point(table + 4 * song + 2, data);
        const size_t points = data + 14;
        const size_t blocks = points + 6;
        put16(data + 4, 500);  // length in 1/50 s
        point(data + 10, points);
        point(data + 12, blocks);
        put16(points, 0xF000);      // stack
        put16(points + 2, 0x8000);  // init
        put16(points + 4, 0x8000);  // interrupt
        put16(blocks, 0x8000);      // one block of code at 0x8000, then the end mark
        put16(blocks + 2, 1);
        point(blocks + 4, ay.size());
        ay.push_back(0xC9);  // RET
    }
    return ay;
}

std::vector<uint8_t> BusyYm2151Vgm(bool idle_okim6295) {
    constexpr uint32_t kRate = 44100;
    VgmBuilder vgm;
    vgm.Clock(0x30, 3579545);
    if (idle_okim6295) vgm.Clock(0x98, 1000000);
    for (uint8_t ch = 0; ch < 8; ++ch) {
        vgm.Raw({0x54, uint8_t(0x20 + ch), 0xC7, 0x54, uint8_t(0x28 + ch), uint8_t(0x30 + 3 * ch)});
        for (uint8_t slot = 0; slot < 4; ++slot) {
            const uint8_t reg = uint8_t(8 * slot + ch);
            vgm.Raw({0x54, uint8_t(0x40 + reg), uint8_t(slot + 1), 0x54, uint8_t(0x60 + reg), 20,
                     0x54, uint8_t(0x80 + reg), 0x1F, 0x54, uint8_t(0xE0 + reg), 0x0F});
        }
        vgm.Raw({0x54, 0x08, uint8_t(0x78 | ch)});
    }
    vgm.LoopHere().Wait(10 * kRate);
    return vgm.Build();
}
