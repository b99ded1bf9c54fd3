// SPDX-License-Identifier: GPL-3.0-or-later
// The C interface: every entry point catches whatever the engine throws.
#include "arcsnd.h"
#include "engine.h"

// Gives these entry points default visibility and C linkage, so the player can look them up by
// their plain names when it loads the library at run time.
#define ARCSND_EXPORT extern "C" __attribute__((visibility("default")))

ARCSND_EXPORT int32_t arcsnd_init(void* user, arcsnd_callback callback) {
    try {
        return arcsnd::Engine::Instance().Init(user, callback);
    } catch (...) {
        // Any exception thrown while starting the engine is reported as -1.
        return -1;
    }
}

ARCSND_EXPORT int32_t arcsnd_run(int32_t command, int32_t argument) {
    try {
        return arcsnd::Engine::Instance().Run(command, argument);
    } catch (...) {
        // Any exception becomes -1, the same result the header gives for a command that cannot be
        // carried out.
        return -1;
    }
}

// There is no result to report through, so an exception thrown while setting an option is dropped.
ARCSND_EXPORT void arcsnd_setoption(int32_t option, int32_t value) {
    try {
        arcsnd::Engine::Instance().SetOption(option, value);
    } catch (...) {
    }
}

ARCSND_EXPORT int32_t arcsnd_get_info_int(int32_t query, int32_t argument) {
    try {
        return arcsnd::Engine::Instance().InfoInt(query, argument);
    } catch (...) {
        // An exception yields 0, which the caller cannot tell apart from a query whose real answer
        // is 0.
        return 0;
    }
}

ARCSND_EXPORT const char* arcsnd_get_info_str(int32_t query, int32_t argument) {
    try {
        return arcsnd::Engine::Instance().InfoStr(query, argument);
    } catch (...) {
        // Null matches the header's result for an argument outside the catalogue, so one null
        // check covers both cases.
        return nullptr;
    }
}

ARCSND_EXPORT void arcsnd_shutdown(void) {
    try {
        arcsnd::Engine::Instance().Shutdown();
    } catch (...) {
    }
}

ARCSND_EXPORT int32_t arcsnd_render(int32_t song, int32_t first_frame, int16_t* frames,
                                    int32_t frame_count) {
    try {
        return arcsnd::Engine::Instance().Render(song, first_frame, frames, frame_count);
    } catch (...) {
        // -1 matches the render's own failure result.
        return -1;
    }
}

ARCSND_EXPORT int32_t arcsnd_voice_count(void) {
    try {
        return arcsnd::Engine::Instance().VoiceCount();
    } catch (...) {
        // 0 reads to the caller as "no game loaded".
        return 0;
    }
}

ARCSND_EXPORT const char* arcsnd_voice_name(int32_t voice) {
    try {
        return arcsnd::Engine::Instance().VoiceName(voice);
    } catch (...) {
        // Null matches the header's result for a voice outside the range.
        return nullptr;
    }
}

ARCSND_EXPORT void arcsnd_mute_voice(int32_t voice, int32_t muted) {
    try {
        // Any nonzero value mutes; for example, 2 mutes just as 1 does.
        arcsnd::Engine::Instance().MuteVoice(voice, muted != 0);
    } catch (...) {
    }
}
