// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ticks.h"

#include <chrono>
#include <mutex>

namespace Ticks {
namespace {

std::mutex source_mutex;
std::function<uint32_t()> test_source;

uint32_t SteadyMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

uint32_t Now() {
    std::lock_guard lock(source_mutex);
    return test_source ? test_source() : SteadyMilliseconds();
}

void SetSourceForTesting(std::function<uint32_t()> source) {
    std::lock_guard lock(source_mutex);
    test_source = std::move(source);
}

}  // namespace Ticks
