// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Receives the engine's events. Implemented by the program's event handler;
// called on whichever thread the engine raised the event.
class EngineEventSink {
public:
    virtual ~EngineEventSink() = default;
    virtual int32_t HandleEngineEvent(int32_t type, void* data, int32_t count) = 0;
};

// Routes EngineCallback to `sink` (null: events get their neutral answers).
void SetEngineEventSink(EngineEventSink* sink);

// The callback handed to arcsnd_init. Never throws.
extern "C" int32_t EngineCallback(void* user, int32_t type, void* data, int32_t count);
