// SPDX-License-Identifier: GPL-3.0-or-later
// One libFuzzer program per reader; WICKET_FUZZ_TARGET names its harness.
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_targets.h"

namespace {

const FuzzTarget& Target() {
    static const FuzzTarget* const target = FindFuzzTarget(WICKET_FUZZ_TARGET);
    if (target == nullptr) {
        std::fprintf(stderr, "no fuzz target named %s\n", WICKET_FUZZ_TARGET);
        std::abort();
    }
    return *target;
}

// Qt's warnings about damaged images would fill the log; fatal messages
// still abort after the handler.
void DropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Target();
    qInstallMessageHandler(DropMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault =
        Target().run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", WICKET_FUZZ_TARGET, fault.c_str());
        std::abort();
    }
    return 0;
}
