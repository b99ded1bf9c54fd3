// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pack_model.h"

#include <string>
#include <string_view>
#include <vector>

// The header's <author>, by which the tool knows its own DATs.
inline constexpr const char* kDatAuthor = "arcsnd-dat";

// Text escaped for an XML attribute or element: & < > " ' as entities.
std::string XmlEscaped(std::string_view text);

// A Logiqx datafile listing `packs`, one <game> each with its description,
// year, manufacturer, the system and sound hardware of its music (which the
// engine reads and ROM managers ignore) and every file's name, size and CRC-32.
std::string FormatLogiqxDat(std::string_view dat_name, const std::vector<Pack>& packs);
