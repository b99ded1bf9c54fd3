// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm/pcm_data_banks.h"

namespace arcsnd::vgm {

namespace {

constexpr uint8_t kBitPacking = 0;
constexpr uint8_t kDpcm = 1;
constexpr uint8_t kCopy = 0;
constexpr uint8_t kShiftLeft = 1;
constexpr uint8_t kUseTable = 2;
constexpr size_t kCompressedHeader = 10;  // type, size32, bits, bits, sub-type, add16
constexpr size_t kTableHeader = 6;        // type, sub-type, bits, bits, count16
// All banks together; more is refused rather than allocated.
constexpr size_t kMaxTotalSize = 64u << 20;

uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Values are packed most significant bit first.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data_(data), bit_count_(size * 8) {}
    bool Read(int bits, uint32_t& value) {
        if (bit_pos_ + bits > bit_count_) return false;
        value = 0;
        for (int i = 0; i < bits; ++i, ++bit_pos_) {
            value = (value << 1) | ((data_[bit_pos_ >> 3] >> (7 - (bit_pos_ & 7))) & 1);
        }
        return true;
    }

private:
    const uint8_t* data_;
    size_t bit_count_;
    size_t bit_pos_ = 0;
};

void AppendValue(std::vector<uint8_t>& out, uint32_t value, int bits_decompressed) {
    out.push_back(static_cast<uint8_t>(value));
    if (bits_decompressed > 8) out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

bool PcmDataBanks::Fits(size_t more) const { return more <= kMaxTotalSize - total_size_; }

void PcmDataBanks::Clear() {
    total_size_ = 0;
    for (PcmBank& bank : banks_) {
        bank.data.clear();
        bank.blocks.clear();
    }
    tables_.clear();
}

std::string PcmDataBanks::AddBlock(uint8_t type, const uint8_t* data, size_t size) {
    if (type == kDecompressionTable) {
        if (size < kTableHeader) return "a decompression table is too short";
        const int bits_decompressed = data[2];
        const size_t count = data[4] | (data[5] << 8);
        const size_t value_size = bits_decompressed > 8 ? 2 : 1;
        if (count * value_size > size - kTableHeader) return "a decompression table is too short";
        Table& table = tables_[TableKey(data[0], data[1])];
        table.bits_decompressed = static_cast<uint8_t>(bits_decompressed);
        table.values.assign(count, 0);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* value = data + kTableHeader + i * value_size;
            table.values[i] =
                value_size == 2 ? static_cast<uint16_t>(value[0] | (value[1] << 8)) : value[0];
        }
        return {};
    }
    if (type >= kCompressedBlockBase) return AddCompressed(type, data, size);
    PcmBank& bank = banks_[type];
    if (!Fits(size)) return "the PCM banks grow past 64 MiB; a block is skipped";
    total_size_ += size;
    bank.blocks.push_back({static_cast<uint32_t>(bank.data.size()), static_cast<uint32_t>(size)});
    bank.data.insert(bank.data.end(), data, data + size);
    return {};
}

std::string PcmDataBanks::AddCompressed(uint8_t type, const uint8_t* data, size_t size) {
    if (size < kCompressedHeader) return "a compressed data block is too short";
    const uint8_t compression = data[0];
    const uint32_t out_size = ReadLe32(data + 1);
    const int bits_decompressed = data[5];
    const int bits_compressed = data[6];
    const uint8_t sub_type = data[7];
    const uint32_t base = data[8] | (data[9] << 8);
    if (compression != kBitPacking && compression != kDpcm)
        return "a data block uses an unknown compression and is skipped";
    if (bits_compressed < 1 || bits_compressed > 16 || bits_decompressed < 1 ||
        bits_decompressed > 16)
        return "a compressed data block has bad bit widths and is skipped";
    if (compression == kBitPacking &&
        (sub_type > kUseTable || (sub_type == kShiftLeft && bits_compressed > bits_decompressed)))
        return "a compressed data block has a bad sub-type and is skipped";
    const bool uses_table = compression == kDpcm || sub_type == kUseTable;
    static const std::vector<uint16_t> kNoTable;
    const auto found = tables_.find(TableKey(compression, sub_type));
    const std::vector<uint16_t>& table = found != tables_.end() ? found->second.values : kNoTable;
    if (uses_table && (table.empty() || found->second.bits_decompressed != bits_decompressed))
        return "a compressed data block needs a decompression table it lacks and is skipped";
    PcmBank& bank = banks_[type - kCompressedBlockBase];
    if (!Fits(out_size)) return "the PCM banks grow past 64 MiB; a block is skipped";
    total_size_ += out_size;

    const size_t value_size = bits_decompressed > 8 ? 2 : 1;
    const size_t start = bank.data.size();
    bank.data.reserve(start + out_size);
    BitReader bits(data + kCompressedHeader, size - kCompressedHeader);
    const uint32_t mask = (1u << bits_decompressed) - 1;
    uint32_t level = base;  // DPCM: the running value, starting at the header's
    while (bank.data.size() - start + value_size <= out_size) {
        uint32_t in = 0;
        if (!bits.Read(bits_compressed, in)) break;
        uint32_t value = 0;
        if (compression == kDpcm) {
            if (in >= table.size()) break;
            level = (level + table[in]) & mask;
            value = level;
        } else if (sub_type == kCopy) {
            value = in + base;
        } else if (sub_type == kShiftLeft) {
            value = (in << (bits_decompressed - bits_compressed)) + base;
        } else {
            if (in >= table.size()) break;
            value = table[in];
        }
        AppendValue(bank.data, value & mask, bits_decompressed);
    }
    // A short stream leaves the rest of the block silent rather than shorter.
    bank.data.resize(start + out_size, 0);
    bank.blocks.push_back({static_cast<uint32_t>(start), out_size});
    return {};
}

}  // namespace arcsnd::vgm
