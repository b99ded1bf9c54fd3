// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chips/sound_chip.h"

namespace arcsnd::chips::testing {

// Keys on a plain tone on FM channel slot `channel` (0-2) of bank `port`:
// four carriers at multiple 1, full level, fastest attack, held.
inline void KeyOnFmTone(SoundChip& chip, int port, int channel, int frequency_number = 0x269,
                        int block = 4) {
    for (int slot = 0; slot < 4; ++slot) {
        const int offset = 4 * slot + channel;
        chip.Write(port, 0x30 + offset, 0x01);
        chip.Write(port, 0x40 + offset, 0x00);
        chip.Write(port, 0x50 + offset, 0x1F);
        chip.Write(port, 0x60 + offset, 0x00);
        chip.Write(port, 0x70 + offset, 0x00);
        chip.Write(port, 0x80 + offset, 0x0F);
    }
    chip.Write(port, 0xB0 + channel, 0x07);
    chip.Write(port, 0xB4 + channel, 0xC0);
    chip.Write(port, 0xA4 + channel, (block << 3) | (frequency_number >> 8));
    chip.Write(port, 0xA0 + channel, frequency_number & 0xFF);
    chip.Write(0, 0x28, 0xF0 | (4 * port + channel));
}

}  // namespace arcsnd::chips::testing
