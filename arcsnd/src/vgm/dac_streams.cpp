// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm/dac_streams.h"

#include <algorithm>

#include "vgm/vgm_file.h"

namespace arcsnd::vgm {

namespace {

constexpr uint8_t kAllStreams = 0xFF;
constexpr uint8_t kSecondChipBit = 0x80;
constexpr uint32_t kKeepPosition = 0xFFFFFFFF;
// Start command: length mode bits.
constexpr uint8_t kLengthModeMask = 0x03;
constexpr uint8_t kLengthKeep = 0;
constexpr uint8_t kLengthCommands = 1;
constexpr uint8_t kLengthMilliseconds = 2;
constexpr uint8_t kLengthToBankEnd = 3;
constexpr uint8_t kReverseBit = 0x10;
constexpr uint8_t kLoopBit = 0x80;
// Fast start command: flag bits.
constexpr uint8_t kFastLoopBit = 0x01;
constexpr uint8_t kFastReverseBit = 0x10;
// Real streams feed a DAC at tens of kHz; a faster one in a broken file would
// only stall playback.
constexpr uint32_t kMaxFrequencyHz = 1000000;

uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

void DacStreams::Clear() {
    streams_.fill(Stream{});
    playing_ids_.clear();
}

void DacStreams::Setup(const uint8_t* operands) {
    if (operands[0] == kAllStreams) return;
    Stream& stream = streams_[operands[0]];
    stream.configured = true;
    stream.kind = static_cast<ChipKind>(operands[1] & ~kSecondChipBit);
    stream.instance = (operands[1] & kSecondChipBit) ? 1 : 0;
    stream.port = operands[2];
    stream.reg = operands[3];
}

void DacStreams::SetData(const uint8_t* operands) {
    if (operands[0] == kAllStreams) return;
    Stream& stream = streams_[operands[0]];
    stream.bank_type = operands[1] & (kPcmBankTypes - 1);
    stream.step_size = std::max<uint32_t>(1, operands[2]);
    stream.step_base = operands[3];
}

void DacStreams::SetFrequency(const uint8_t* operands) {
    if (operands[0] == kAllStreams) return;
    Stream& stream = streams_[operands[0]];
    const uint32_t frequency_hz = std::min(ReadLe32(operands + 1), kMaxFrequencyHz);
    const double old_step = stream.samples_per_write;
    stream.samples_per_write = frequency_hz == 0 ? 0.0 : double(kVgmSampleRate) / frequency_hz;
    // A playing stream keeps its next write, re-spaced from the last one.
    if (stream.playing && old_step > 0) stream.next_time += stream.samples_per_write - old_step;
}

uint32_t DacStreams::WritesToBankEnd(const Stream& stream) const {
    const size_t bank_size = banks_.Bank(stream.bank_type).data.size();
    const uint64_t first = uint64_t(stream.start) + stream.step_base;
    return first >= bank_size ? 0
                              : static_cast<uint32_t>((bank_size - first + stream.step_size - 1) /
                                                      stream.step_size);
}

void DacStreams::Begin(Stream& stream, double now) {
    stream.done = 0;
    stream.next_time = now;
    if (stream.playing) return;
    stream.playing = true;
    playing_ids_.push_back(static_cast<uint8_t>(&stream - streams_.data()));
}

void DacStreams::Start(const uint8_t* operands, double now) {
    if (operands[0] == kAllStreams || !streams_[operands[0]].configured) return;
    Stream& stream = streams_[operands[0]];
    const uint32_t position = ReadLe32(operands + 1);
    const uint8_t mode = operands[5];
    const uint32_t length = ReadLe32(operands + 6);
    if (position != kKeepPosition) stream.start = position;
    stream.reverse = (mode & kReverseBit) != 0;
    stream.loop = (mode & kLoopBit) != 0;
    switch (mode & kLengthModeMask) {
        case kLengthKeep:
            stream.done = 0;
            return;
        case kLengthCommands:
            stream.count = length;
            break;
        case kLengthMilliseconds:
            stream.count = stream.samples_per_write > 0
                               ? static_cast<uint32_t>(length / 1000.0 * kVgmSampleRate /
                                                       stream.samples_per_write)
                               : 0;
            break;
        case kLengthToBankEnd:
            stream.count = WritesToBankEnd(stream);
            break;
    }
    Begin(stream, now);
}

void DacStreams::StartBlock(const uint8_t* operands, double now) {
    if (operands[0] == kAllStreams || !streams_[operands[0]].configured) return;
    Stream& stream = streams_[operands[0]];
    const size_t block_id = operands[1] | (operands[2] << 8);
    const auto& blocks = banks_.Bank(stream.bank_type).blocks;
    if (block_id >= blocks.size()) return;
    stream.start = blocks[block_id].offset;
    stream.count = blocks[block_id].size / stream.step_size;
    stream.loop = (operands[3] & kFastLoopBit) != 0;
    stream.reverse = (operands[3] & kFastReverseBit) != 0;
    Begin(stream, now);
}

void DacStreams::Stop(const uint8_t* operands) {
    if (operands[0] == kAllStreams) {
        for (uint8_t id : playing_ids_) streams_[id].playing = false;
        playing_ids_.clear();
        return;
    }
    streams_[operands[0]].playing = false;
    std::erase(playing_ids_, operands[0]);
}

bool DacStreams::NextWrite(double until, StreamWrite& write) {
    Stream* due = nullptr;
    for (uint8_t id : playing_ids_) {
        Stream& stream = streams_[id];
        if (stream.samples_per_write <= 0 || stream.next_time >= until) continue;
        if (!due || stream.next_time < due->next_time) due = &stream;
    }
    if (!due) return false;
    const std::vector<uint8_t>& data = banks_.Bank(due->bank_type).data;
    const uint32_t index = due->reverse ? due->count - 1 - due->done : due->done;
    const uint64_t address =
        uint64_t(due->start) + due->step_base + uint64_t(index) * due->step_size;
    if (due->done >= due->count || address >= data.size()) {
        due->playing = false;
        std::erase(playing_ids_, static_cast<uint8_t>(due - streams_.data()));
        return NextWrite(until, write);
    }
    write = {due->kind, due->instance, due->port, due->reg, data[address], due->next_time};
    due->next_time += due->samples_per_write;
    if (++due->done >= due->count && due->loop) due->done = 0;
    return true;
}

}  // namespace arcsnd::vgm
