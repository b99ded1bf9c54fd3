// SPDX-License-Identifier: GPL-3.0-or-later
#include "vgm/vgm_chips.h"

#include <array>

namespace arcsnd::vgm {

namespace {

struct ChipDescription {
    uint32_t clock_offset;
    std::string_view name;
};

// In chip-number order.
constexpr std::array<ChipDescription, kChipKindCount> kChips = {{
    {0x0C, "SN76489"},  {0x10, "YM2413"},     {0x2C, "YM2612"},    {0x30, "YM2151"},
    {0x38, "SegaPCM"},  {0x40, "RF5C68"},     {0x44, "YM2203"},    {0x48, "YM2608"},
    {0x4C, "YM2610"},   {0x50, "YM3812"},     {0x54, "YM3526"},    {0x58, "Y8950"},
    {0x5C, "YMF262"},   {0x60, "YMF278B"},    {0x64, "YMF271"},    {0x68, "YMZ280B"},
    {0x6C, "RF5C164"},  {0x70, "PWM"},        {0x74, "AY-3-8910"}, {0x80, "GB DMG"},
    {0x84, "NES APU"},  {0x88, "MultiPCM"},   {0x8C, "uPD7759"},   {0x90, "OKIM6258"},
    {0x98, "OKIM6295"}, {0x9C, "K051649"},    {0xA0, "K054539"},   {0xA4, "HuC6280"},
    {0xA8, "C140"},     {0xAC, "K053260"},    {0xB0, "Pokey"},     {0xB4, "QSound"},
    {0xB8, "SCSP"},     {0xC0, "WonderSwan"}, {0xC4, "VSU"},       {0xC8, "SAA1099"},
    {0xCC, "ES5503"},   {0xD0, "ES5506"},     {0xD8, "X1-010"},    {0xDC, "C352"},
    {0xE0, "GA20"},
}};

}  // namespace

uint32_t ChipClockOffset(ChipKind kind) {
    const auto index = static_cast<size_t>(kind);
    return index < kChips.size() ? kChips[index].clock_offset : 0;
}

std::string_view ChipName(ChipKind kind) {
    const auto index = static_cast<size_t>(kind);
    return index < kChips.size() ? kChips[index].name : std::string_view("unknown chip");
}

}  // namespace arcsnd::vgm
