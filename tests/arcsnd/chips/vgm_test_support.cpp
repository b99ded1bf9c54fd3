// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm_test_support.h"

#include <algorithm>

namespace arcsnd::vgm::testing {

namespace {

constexpr uint32_t kHeaderSize = 0x100;

void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class FakeChip : public chips::SoundChip {
public:
    FakeChip(FakeChipLog& log, ChipKind kind, int instance, double rate_hz, int32_t level)
        : log_(log), kind_(kind), instance_(instance), rate_hz_(rate_hz), level_(level) {}
    double SampleRate() const override { return rate_hz_; }
    void Reset() override {
        value_ = 0;
        frame_ = 0;
    }
    void Write(int port, int reg, int value) override {
        log_.writes.push_back({kind_, instance_, port, reg, value, frame_});
        value_ = value;
    }
    void Render(chips::StereoSample* out, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) out[i] = {value_ * level_, -value_ * level_};
        frame_ += static_cast<int64_t>(frames);
    }
    void WriteMemory(int type, uint32_t total_size, uint32_t start, const uint8_t* data,
                     size_t size) override {
        log_.memory.push_back(
            {kind_, instance_, type, total_size, start, std::vector<uint8_t>(data, data + size)});
    }
    int VoiceCount() const override { return 2; }
    std::string VoiceName(int voice) const override { return "Tone " + std::to_string(voice + 1); }
    void SetVoiceMuted(int voice, bool muted) override {
        log_.mutes.push_back({instance_, voice, muted});
    }

private:
    FakeChipLog& log_;
    ChipKind kind_;
    int instance_;
    double rate_hz_;
    int32_t level_;
    int32_t value_ = 0;
    int64_t frame_ = 0;
};

}  // namespace

VgmBuilder::VgmBuilder() : header_(kHeaderSize, 0) {
    Put32(header_, 0x00, 0x206D6756);
    Version(0x171);
    Put32(header_, 0x34, kHeaderSize - 0x34);
}

VgmBuilder& VgmBuilder::Version(uint32_t bcd_version) {
    Put32(header_, 0x08, bcd_version);
    return *this;
}

VgmBuilder& VgmBuilder::Header32(uint32_t offset, uint32_t value) {
    Put32(header_, offset, value);
    return *this;
}

VgmBuilder& VgmBuilder::Header8(uint32_t offset, uint8_t value) {
    header_[offset] = value;
    return *this;
}

VgmBuilder& VgmBuilder::Clock(ChipKind kind, uint32_t raw_clock) {
    return Header32(ChipClockOffset(kind), raw_clock);
}

VgmBuilder& VgmBuilder::Commands(const std::vector<uint8_t>& bytes) {
    commands_.insert(commands_.end(), bytes.begin(), bytes.end());
    return *this;
}

VgmBuilder& VgmBuilder::Wait(uint16_t samples) {
    return Commands({0x61, static_cast<uint8_t>(samples), static_cast<uint8_t>(samples >> 8)});
}

VgmBuilder& VgmBuilder::LoopHere() {
    loop_at_ = static_cast<int64_t>(commands_.size());
    return *this;
}

VgmBuilder& VgmBuilder::DataBlock(uint8_t type, const std::vector<uint8_t>& data,
                                  bool second_chip) {
    Commands({0x67, 0x66, type});
    Append32(commands_, static_cast<uint32_t>(data.size()) | (second_chip ? 0x80000000u : 0));
    return Commands(data);
}

VgmBuilder& VgmBuilder::Tags(const std::vector<std::u16string>& fields) {
    std::vector<uint8_t> text;
    for (const std::u16string& field : fields) {
        for (char16_t unit : field) {
            text.push_back(static_cast<uint8_t>(unit));
            text.push_back(static_cast<uint8_t>(unit >> 8));
        }
        text.push_back(0);
        text.push_back(0);
    }
    tags_ = {'G', 'd', '3', ' '};
    Append32(tags_, 0x100);
    Append32(tags_, static_cast<uint32_t>(text.size()));
    tags_.insert(tags_.end(), text.begin(), text.end());
    return *this;
}

VgmBuilder& VgmBuilder::NoEndCommand() {
    end_command_ = false;
    return *this;
}

VgmBuilder& VgmBuilder::ExtraHeader(const std::vector<uint8_t>& bytes) {
    extra_header_ = bytes;
    return *this;
}

std::vector<uint8_t> VgmBuilder::Build() const {
    std::vector<uint8_t> bytes = header_;
    const auto data_start = static_cast<uint32_t>(kHeaderSize + extra_header_.size());
    if (!extra_header_.empty()) {
        Put32(bytes, 0xBC, kHeaderSize - 0xBC);
        Put32(bytes, 0x34, data_start - 0x34);
        bytes.insert(bytes.end(), extra_header_.begin(), extra_header_.end());
    }
    bytes.insert(bytes.end(), commands_.begin(), commands_.end());
    if (end_command_) bytes.push_back(0x66);
    if (loop_at_ >= 0) Put32(bytes, 0x1C, static_cast<uint32_t>(data_start + loop_at_ - 0x1C));
    if (!tags_.empty()) {
        Put32(bytes, 0x14, static_cast<uint32_t>(bytes.size() - 0x14));
        bytes.insert(bytes.end(), tags_.begin(), tags_.end());
    }
    Put32(bytes, 0x04, static_cast<uint32_t>(bytes.size() - 0x04));
    return bytes;
}

std::shared_ptr<const VgmFile> VgmBuilder::Parse() const {
    std::string error;
    std::optional<VgmFile> file = ParseVgmFile(Build(), error);
    if (!file) return nullptr;
    return std::make_shared<const VgmFile>(std::move(*file));
}

ChipMaker FakeChips(FakeChipLog& log, double rate_hz, int32_t level, std::vector<ChipKind> kinds) {
    return
        [&log, rate_hz, level, kinds](ChipKind kind, uint32_t,
                                      const ChipFlags& flags) -> std::unique_ptr<chips::SoundChip> {
            if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                return nullptr;
            return std::make_unique<FakeChip>(log, kind, flags.second_chip ? 1 : 0, rate_hz, level);
        };
}

std::vector<float> RenderLeft(VgmPlayer& player, int32_t frames, int32_t block) {
    std::vector<float> left(frames, 0.0f);
    std::vector<float> right(frames, 0.0f);
    for (int32_t done = 0; done < frames; done += block) {
        const int32_t count = std::min(block, frames - done);
        player.Render(left.data() + done, right.data() + done, count);
    }
    return left;
}

}  // namespace arcsnd::vgm::testing
