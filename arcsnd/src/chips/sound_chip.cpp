// SPDX-License-Identifier: GPL-3.0-or-later
#include "chips/sound_chip.h"

namespace arcsnd::chips {

SoundChip::SoundChip(std::vector<std::string> voice_names) : voice_names_(std::move(voice_names)) {}

void SoundChip::WriteMemory(int, uint32_t, uint32_t, const uint8_t*, size_t) {}

int SoundChip::VoiceCount() const { return static_cast<int>(voice_names_.size()); }

std::string SoundChip::VoiceName(int voice) const {
    if (voice < 0 || voice >= VoiceCount()) return {};
    return voice_names_[static_cast<size_t>(voice)];
}

void SoundChip::SetVoiceMuted(int voice, bool muted) {
    if (voice < 0 || voice >= VoiceCount()) return;
    if (muted) {
        muted_voices_ |= uint64_t{1} << voice;
    } else {
        muted_voices_ &= ~(uint64_t{1} << voice);
    }
}

std::vector<std::string> NumberedVoiceNames(std::string_view prefix, int count) {
    std::vector<std::string> names;
    for (int voice = 1; voice <= count; ++voice) {
        names.push_back(std::string(prefix) + " " + std::to_string(voice));
    }
    return names;
}

}  // namespace arcsnd::chips
