// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine_events.h"

#include <atomic>

#include "arcsnd.h"

namespace {
std::atomic<EngineEventSink*> event_sink{nullptr};
}

void SetEngineEventSink(EngineEventSink* sink) { event_sink = sink; }

extern "C" int32_t EngineCallback(void*, int32_t type, void* data, int32_t count) {
    if (type < ARCSND_EVENT_LOAD_FAILED || type > ARCSND_EVENT_UNLOADED) return 0;
    if (EngineEventSink* sink = event_sink.load()) {
        try {
            return sink->HandleEngineEvent(type, data, count);
        } catch (...) {
            // Nothing may unwind into the engine.
        }
    }
    return type == ARCSND_EVENT_LOAD_FAILED ? -1 : 0;
}
