// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm/vgm_player.h"

#include <algorithm>

#include "vgm/chip_factory.h"
#include "vgm/vgm_commands.h"

namespace arcsnd::vgm {

namespace {

constexpr uint8_t kSecondChipRegisterBit = 0x80;
constexpr uint16_t kSecondSegaPcmAddressBit = 0x8000;
constexpr uint32_t kSecondChipBlockBit = 0x80000000u;
// Cores level one voice at full volume near +-8192; this brings their sum to
// the -1..1 of the boards.
constexpr float kCoreToFloat = 1.0f / 32768.0f;

uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct RegisterCommand {
    ChipKind kind;
    int port;
};

// 0x51-0x5F (first chip) and 0xA1-0xAF (second chip): register and data.
constexpr RegisterCommand kTwoByteWrites[15] = {
    {ChipKind::kYm2413, 0},  {ChipKind::kYm2612, 0}, {ChipKind::kYm2612, 1}, {ChipKind::kYm2151, 0},
    {ChipKind::kYm2203, 0},  {ChipKind::kYm2608, 0}, {ChipKind::kYm2608, 1}, {ChipKind::kYm2610, 0},
    {ChipKind::kYm2610, 1},  {ChipKind::kYm3812, 0}, {ChipKind::kYm3526, 0}, {ChipKind::kY8950, 0},
    {ChipKind::kYmz280b, 0}, {ChipKind::kYmf262, 0}, {ChipKind::kYmf262, 1},
};

// 0xB0-0xBF: register (bit 7 picks the second chip) and data.
constexpr ChipKind kRegisterWrites[16] = {
    ChipKind::kRf5c68,     ChipKind::kRf5c164,  ChipKind::kPwm,     ChipKind::kGbDmg,
    ChipKind::kNesApu,     ChipKind::kMultiPcm, ChipKind::kUpd7759, ChipKind::kOkim6258,
    ChipKind::kOkim6295,   ChipKind::kHuc6280,  ChipKind::kK053260, ChipKind::kPokey,
    ChipKind::kWonderSwan, ChipKind::kSaa1099,  ChipKind::kEs5506,  ChipKind::kGa20,
};

// The chip whose memory a ROM or RAM data block (type 0x80 and up) fills.
bool MemoryBlockChip(uint8_t type, ChipKind& kind) {
    constexpr ChipKind kRomChips[] = {
        ChipKind::kSegaPcm, ChipKind::kYm2608,   ChipKind::kYm2610,  ChipKind::kYm2610,
        ChipKind::kYmf278b, ChipKind::kYmf271,   ChipKind::kYmz280b, ChipKind::kYmf278b,
        ChipKind::kY8950,   ChipKind::kMultiPcm, ChipKind::kUpd7759, ChipKind::kOkim6295,
        ChipKind::kK054539, ChipKind::kC140,     ChipKind::kK053260, ChipKind::kQsound,
        ChipKind::kEs5506,  ChipKind::kX1010,    ChipKind::kC352,    ChipKind::kGa20,
    };
    constexpr ChipKind kRamChips[] = {ChipKind::kRf5c68, ChipKind::kRf5c164, ChipKind::kNesApu};
    if (type >= 0x80 && type - 0x80 < static_cast<int>(std::size(kRomChips))) {
        kind = kRomChips[type - 0x80];
        return true;
    }
    if (type >= 0xC0 && type - 0xC0 < static_cast<int>(std::size(kRamChips))) {
        kind = kRamChips[type - 0xC0];
        return true;
    }
    if (type == 0xE0 || type == 0xE1) {
        kind = type == 0xE0 ? ChipKind::kScsp : ChipKind::kEs5503;
        return true;
    }
    return false;
}

}  // namespace

VgmPlayer::VgmPlayer(std::shared_ptr<const VgmFile> file, int32_t output_rate,
                     const ChipMaker& make_chip)
    : file_(std::move(file)), output_rate_(std::max(1, output_rate)) {
    slot_index_.fill(-1);
    const ChipMaker& maker = make_chip ? make_chip : ChipMaker(MakeSoundChip);
    slots_.reserve(file_->chips.size());
    for (const VgmChip& chip : file_->chips) {
        std::unique_ptr<chips::SoundChip> core = maker(chip.kind, chip.clock_hz, chip.flags);
        if (!core || core->SampleRate() <= 0) continue;
        const int instance = chip.flags.second_chip ? 1 : 0;
        int8_t& index = slot_index_[static_cast<size_t>(chip.kind) * kMaxChipInstances + instance];
        if (index >= 0) continue;
        index = static_cast<int8_t>(slots_.size());
        auto lane = std::make_unique<ChipLane>(core.get(), output_rate_, kVgmSampleRate);
        const float gain =
            kCoreToFloat * ChipMixGain(chip.kind) * chip.volume_scale * file_->VolumeGain();
        slots_.push_back({chip.kind, instance, std::move(core), std::move(lane), gain});
    }
    // A single chip's voices need no chip name in front.
    const bool one_chip = slots_.size() == 1;
    for (int s = 0; s < static_cast<int>(slots_.size()); ++s) {
        const ChipSlot& slot = slots_[s];
        std::string prefix(ChipName(slot.kind));
        if (slot.instance == 1) prefix += " #2";
        prefix += " ";
        if (one_chip) prefix.clear();
        for (int v = 0; v < slot.chip->VoiceCount(); ++v) {
            voices_.push_back({s, v, prefix + slot.chip->VoiceName(v)});
        }
    }
    Restart();
}

void VgmPlayer::Restart() {
    for (ChipSlot& slot : slots_) {
        slot.chip->Reset();
        slot.lane->Clear();
    }
    banks_.Clear();
    streams_.Clear();
    pos_ = file_->data_offset;
    command_time_ = 0;
    output_frames_ = 0;
    ym2612_pcm_pos_ = 0;
    last_loaded_block_ = -1;
    waited_since_loop_ = false;
    ended_ = false;
    loop_count_ = 0;
}

std::string VgmPlayer::VoiceName(int32_t voice) const {
    if (voice < 0 || voice >= VoiceCount()) return {};
    return voices_[voice].name;
}

void VgmPlayer::SetVoiceMuted(int32_t voice, bool muted) {
    if (voice < 0 || voice >= VoiceCount()) return;
    slots_[voices_[voice].slot].chip->SetVoiceMuted(voices_[voice].voice, muted);
}

void VgmPlayer::Note(const std::string& message) {
    if (std::find(messages_.begin(), messages_.end(), message) == messages_.end())
        messages_.push_back(message);
}

void VgmPlayer::Render(float* left, float* right, int32_t frames) {
    if (frames <= 0) return;
    const double window_end =
        static_cast<double>(output_frames_ + frames) * kVgmSampleRate / output_rate_;
    RunCommandsUntil(window_end);
    EmitStreamWritesUntil(window_end);
    for (ChipSlot& slot : slots_) {
        slot.lane->MixInto(left, right, frames, output_frames_, slot.gain);
    }
    output_frames_ += frames;
}

void VgmPlayer::RunCommandsUntil(double vgm_time) {
    while (!ended_ && static_cast<double>(command_time_) < vgm_time) {
        EmitStreamWritesUntil(static_cast<double>(command_time_));
        Step();
    }
}

void VgmPlayer::EmitStreamWritesUntil(double vgm_time) {
    StreamWrite write;
    while (streams_.NextWrite(vgm_time, write)) {
        WriteChip(write.kind, write.instance, write.port, write.reg, write.value, write.time);
    }
}

VgmPlayer::ChipSlot* VgmPlayer::SlotOf(ChipKind kind, int instance) {
    const size_t key = static_cast<size_t>(kind) * kMaxChipInstances + instance;
    if (key >= slot_index_.size() || slot_index_[key] < 0) return nullptr;
    return &slots_[slot_index_[key]];
}

void VgmPlayer::WriteChip(ChipKind kind, int instance, int port, int reg, int value,
                          double vgm_time) {
    ChipSlot* slot = SlotOf(kind, instance);
    if (!slot) return;
    slot->lane->RenderUntilTime(vgm_time);
    slot->chip->Write(port, reg, value);
}

void VgmPlayer::WriteChipNow(ChipKind kind, int instance, int port, int reg, int value) {
    WriteChip(kind, instance, port, reg, value, static_cast<double>(command_time_));
}

void VgmPlayer::Wait(uint32_t samples) {
    command_time_ += samples;
    if (samples > 0) waited_since_loop_ = true;
}

void VgmPlayer::ReachEnd() {
    // A loop that holds no wait would spin without ever producing sound.
    if (file_->Loops() && waited_since_loop_) {
        pos_ = file_->loop_offset;
        ++loop_count_;
        waited_since_loop_ = false;
        return;
    }
    if (file_->Loops()) Note("the loop holds no wait; the song ends");
    ended_ = true;
}

void VgmPlayer::WriteYm2612Dac() {
    const std::vector<uint8_t>& data = banks_.Bank(0).data;
    if (ym2612_pcm_pos_ >= data.size()) return;
    WriteChipNow(ChipKind::kYm2612, 0, 0, 0x2A, data[ym2612_pcm_pos_++]);
}

void VgmPlayer::LoadDataBlock(const uint8_t* command) {
    // Blocks inside the loop were loaded on the first pass.
    if (static_cast<int64_t>(pos_) <= last_loaded_block_) return;
    last_loaded_block_ = static_cast<int64_t>(pos_);
    const uint8_t type = command[2];
    const uint32_t size_field = ReadLe32(command + 3);
    const uint32_t size = size_field & ~kSecondChipBlockBit;
    const int instance = (size_field & kSecondChipBlockBit) ? 1 : 0;
    const uint8_t* data = command + 7;
    if (type < 0x80) {
        const std::string problem = banks_.AddBlock(type, data, size);
        if (!problem.empty()) Note(problem);
        return;
    }
    ChipKind kind;
    if (!MemoryBlockChip(type, kind)) {
        Note("a data block of an unknown type is skipped");
        return;
    }
    ChipSlot* slot = SlotOf(kind, instance);
    if (!slot) return;
    slot->lane->RenderUntilTime(static_cast<double>(command_time_));
    if (type < 0xC0) {
        if (size < 8) return;
        slot->chip->WriteMemory(type, ReadLe32(data), ReadLe32(data + 4), data + 8, size - 8);
    } else if (type < 0xE0) {
        if (size < 2) return;
        slot->chip->WriteMemory(type, 0, data[0] | (data[1] << 8), data + 2, size - 2);
    } else {
        if (size < 4) return;
        slot->chip->WriteMemory(type, 0, ReadLe32(data), data + 4, size - 4);
    }
}

void VgmPlayer::Step() {
    const uint8_t* bytes = file_->bytes.data();
    const size_t length = CommandLength(bytes, pos_, file_->data_end, file_->version);
    if (length == 0) {
        if (pos_ < file_->data_end) Note("the VGM data ends inside a command");
        ReachEnd();
        return;
    }
    const uint8_t* c = bytes + pos_;
    const uint8_t opcode = c[0];
    if (opcode == op::kEnd) {
        ReachEnd();
        return;
    }
    if (opcode == op::kDataBlock) LoadDataBlock(c);
    pos_ += length;

    if (opcode >= 0x70 && opcode <= 0x7F) return Wait((opcode & 0x0F) + 1u);
    if (opcode >= 0x80 && opcode <= 0x8F) {
        WriteYm2612Dac();
        return Wait(opcode & 0x0F);
    }
    if (opcode >= 0x51 && opcode <= 0x5F) {
        const RegisterCommand& target = kTwoByteWrites[opcode - 0x51];
        return WriteChipNow(target.kind, 0, target.port, c[1], c[2]);
    }
    if (opcode >= 0xA1 && opcode <= 0xAF) {
        const RegisterCommand& target = kTwoByteWrites[opcode - 0xA1];
        return WriteChipNow(target.kind, 1, target.port, c[1], c[2]);
    }
    if (opcode >= 0xB0 && opcode <= 0xBF) {
        const int instance = (c[1] & kSecondChipRegisterBit) ? 1 : 0;
        return WriteChipNow(kRegisterWrites[opcode - 0xB0], instance, 0,
                            c[1] & ~kSecondChipRegisterBit, c[2]);
    }
    const double now = static_cast<double>(command_time_);
    switch (opcode) {
        case op::kSn76489:
        case op::kSecondSn76489:
            return WriteChipNow(ChipKind::kSn76489, opcode == op::kSn76489 ? 0 : 1, 0, 0, c[1]);
        case op::kGameGearStereo:
        case op::kSecondGameGearStereo:
            // The stereo register is the SN76489's second port.
            return WriteChipNow(ChipKind::kSn76489, opcode == op::kGameGearStereo ? 0 : 1, 1, 0,
                                c[1]);
        case op::kAy8910: {
            const int instance = (c[1] & kSecondChipRegisterBit) ? 1 : 0;
            return WriteChipNow(ChipKind::kAy8910, instance, 0, c[1] & ~kSecondChipRegisterBit,
                                c[2]);
        }
        case op::kSegaPcm: {
            const int address = c[1] | (c[2] << 8);
            const int instance = (address & kSecondSegaPcmAddressBit) ? 1 : 0;
            return WriteChipNow(ChipKind::kSegaPcm, instance, 0,
                                address & ~kSecondSegaPcmAddressBit, c[3]);
        }
        case op::kWait:
            return Wait(c[1] | (c[2] << 8));
        case op::kWait60th:
            return Wait(kSamplesPer60th);
        case op::kWait50th:
            return Wait(kSamplesPer50th);
        case op::kPcmBankSeek:
            ym2612_pcm_pos_ = ReadLe32(c + 1);
            return;
        case op::kStreamSetup:
            return streams_.Setup(c + 1);
        case op::kStreamData:
            return streams_.SetData(c + 1);
        case op::kStreamFrequency:
            return streams_.SetFrequency(c + 1);
        case op::kStreamStart:
            return streams_.Start(c + 1, now);
        case op::kStreamStop:
            return streams_.Stop(c + 1);
        case op::kStreamStartFast:
            return streams_.StartBlock(c + 1, now);
        default:
            // Everything else (other chips' commands, PCM RAM writes, unknown
            // opcodes) is stepped over by its length.
            return;
    }
}

}  // namespace arcsnd::vgm
