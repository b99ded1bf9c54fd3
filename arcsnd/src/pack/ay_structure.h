// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Debian's libgme (0.6.3) aborts the whole program on some damaged AY
// (ZXAYEMUL) files, as it follows their pointers past the file's end. This
// walks the same structures first (header, song table, each song's data,
// registers, code addresses and memory blocks), each pointer checked; the
// song source factory refuses a file that fails, before libgme sees it.
// Empty text for a file whose structures all lie inside it, else the reason.
namespace arcsnd {

std::string AyStructureFault(std::span<const uint8_t> file);

}  // namespace arcsnd
