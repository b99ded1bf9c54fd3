// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

// The system's 32-bit millisecond tick counter, wrapping. Every reader of the
// time goes through here so that tests can move time by hand.
namespace Ticks {

uint32_t Now();

// Replaces the clock (tests); an empty function restores the steady clock.
void SetSourceForTesting(std::function<uint32_t()> source);

// Milliseconds from `earlier` to `later`, taken modulo 2^32.
inline uint32_t Since(uint32_t earlier, uint32_t later) { return later - earlier; }

}  // namespace Ticks
