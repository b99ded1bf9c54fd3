// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chips/sound_chip.h"
#include "vgm/chip_lane.h"
#include "vgm/dac_streams.h"
#include "vgm/pcm_data_banks.h"
#include "vgm/vgm_file.h"

// Plays a VGM file's command stream on ArcSnd's own chip cores: one core per
// chip of the header (two for a dual-chip field), each rendered at its own
// rate, resampled to the output rate and mixed into float stereo in -1..1, as
// a board renders.
namespace arcsnd::vgm {

// Makes the core for a chip of the file, or null when there is none.
using ChipMaker =
    std::function<std::unique_ptr<chips::SoundChip>(ChipKind, uint32_t clock_hz, const ChipFlags&)>;

class VgmPlayer {
public:
    // `make_chip` defaults to ArcSnd's cores; tests pass their own.
    VgmPlayer(std::shared_ptr<const VgmFile> file, int32_t output_rate,
              const ChipMaker& make_chip = {});

    // Adds `frames` frames to `left` and `right`. After the end of a song
    // without a loop the chips go on rendering (their release tails).
    void Render(float* left, float* right, int32_t frames);
    // Back to the start of the song, every chip reset.
    void Restart();

    // True once a song without a loop has reached its end. A looping song
    // never ends: it plays on from its loop offset.
    bool Ended() const { return ended_; }
    int32_t LoopCount() const { return loop_count_; }
    // Commands executed so far, in VGM samples (44,100 a second).
    int64_t PositionSamples() const { return command_time_; }

    // Every voice of every chip, named "YM2151 FM 3" or "OKIM6295 #2 ADPCM 1";
    // only "FM 3" when the song has a single chip.
    int32_t VoiceCount() const { return static_cast<int32_t>(voices_.size()); }
    std::string VoiceName(int32_t voice) const;
    void SetVoiceMuted(int32_t voice, bool muted);

    // What was skipped and why, each reason once ("a data block uses an
    // unknown compression and is skipped").
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    struct ChipSlot {
        ChipKind kind;
        int instance;
        std::unique_ptr<chips::SoundChip> chip;
        std::unique_ptr<ChipLane> lane;
        float gain;
    };
    struct VoiceRef {
        int slot;
        int voice;
        std::string name;
    };

    void RunCommandsUntil(double vgm_time);
    void EmitStreamWritesUntil(double vgm_time);
    void Step();
    void ReachEnd();
    void Wait(uint32_t samples);
    void WriteChip(ChipKind kind, int instance, int port, int reg, int value, double vgm_time);
    void WriteChipNow(ChipKind kind, int instance, int port, int reg, int value);
    void LoadDataBlock(const uint8_t* command);
    void WriteYm2612Dac();
    void Note(const std::string& message);
    ChipSlot* SlotOf(ChipKind kind, int instance);

    std::shared_ptr<const VgmFile> file_;
    int32_t output_rate_;
    std::vector<ChipSlot> slots_;
    std::array<int8_t, kChipKindCount * kMaxChipInstances> slot_index_;
    std::vector<VoiceRef> voices_;
    PcmDataBanks banks_;
    DacStreams streams_{banks_};

    size_t pos_ = 0;
    int64_t command_time_ = 0;  // VGM samples
    int64_t output_frames_ = 0;
    uint32_t ym2612_pcm_pos_ = 0;
    int64_t last_loaded_block_ = -1;  // blocks at or before it are loaded
    bool waited_since_loop_ = false;
    bool ended_ = false;
    int32_t loop_count_ = 0;
    std::vector<std::string> messages_;
};

}  // namespace arcsnd::vgm
