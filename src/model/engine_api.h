// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "arcsnd.h"

// The six engine functions behind one seam, so that the program runs on the
// real library, on a null engine when the library is missing, and on fakes in
// tests. No method throws.
class EngineApi {
public:
    virtual ~EngineApi() = default;
    virtual int32_t Init(void* user, arcsnd_callback callback) = 0;
    virtual int32_t Run(int32_t command, int32_t argument) = 0;
    virtual void SetOption(int32_t option, int32_t value) = 0;
    virtual int32_t InfoInt(int32_t query, int32_t argument) = 0;
    // A copy of the engine's text; empty when the engine gives none.
    virtual std::string InfoStr(int32_t query, int32_t argument) = 0;
    virtual void Shutdown() = 0;

    // The optional entry points: an engine without them answers as below, and
    // the program offers export and the voices only when Has... says so.
    virtual bool HasRender() const { return false; }
    // arcsnd_render: frames written, 0 past a definite end, -1 refused.
    virtual int32_t Render(int32_t /*song*/, int32_t /*first_frame*/, int16_t* /*frames*/,
                           int32_t /*frame_count*/) {
        return -1;
    }
    virtual bool HasVoices() const { return false; }
    virtual int32_t VoiceCount() { return 0; }
    virtual std::string VoiceName(int32_t /*voice*/) { return {}; }
    virtual void MuteVoice(int32_t /*voice*/, bool /*muted*/) {}
};

// Every query 0 or empty, every command ignored.
class NullEngine final : public EngineApi {
public:
    int32_t Init(void*, arcsnd_callback) override { return 0; }
    int32_t Run(int32_t, int32_t) override { return 0; }
    void SetOption(int32_t, int32_t) override {}
    int32_t InfoInt(int32_t, int32_t) override { return 0; }
    std::string InfoStr(int32_t, int32_t) override { return {}; }
    void Shutdown() override {}
};

// ROM image j of game g is addressed as j * 65536 + g.
inline int32_t RomImageArgument(int32_t image, int32_t game) { return image * 65536 + game; }
