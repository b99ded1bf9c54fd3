// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dat_tool_runner.h"

// The music files and packs the tool's tests make.
struct SongTags {
    std::string title;
    std::string title_japanese;
    std::string game = "Rock & <Roll>";
    std::string game_japanese = "ロックンロール";
};

// A VGM of `seconds` of one SN76489 tone beside a YM2612, looping over its
// second half when asked, tagged in English and Japanese (dated 1991).
std::vector<uint8_t> TaggedVgm(const SongTags& tags, bool loops, double seconds = 2.0);

// A log for a YM2151 beside a chip that nothing in ArcSnd plays (QSound).
std::vector<uint8_t> QsoundVgm();

// A YM2151 + OKIM6295 log tagged `title`, played by ArcSnd's own cores: a
// 1 s intro and a 1 s loop.
std::vector<uint8_t> ArcadeVgm(const std::string& title);

// An NSF of `songs` silent tracks of "Robot Hero 2", (C) 1988 Capcom.
std::vector<uint8_t> SilentNsf(uint8_t songs);

// "01 Start.vgm" (2 s, ends) and "02 Zone.vgz" (1 s intro, 1 s loop), a
// playlist naming the second first, and a text file.
std::vector<ZipMember> TwoSongPack();
