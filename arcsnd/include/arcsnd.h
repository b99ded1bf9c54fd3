// SPDX-License-Identifier: GPL-3.0-or-later
/* ArcSnd: arcade sound-board engine, C interface.
 *
 * The player loads libarcsnd.so at run time and resolves the six functions
 * below. Every argument and result is a 32-bit integer or a pointer. No C++
 * exception ever leaves these functions.
 *
 * Threads: the functions may be called from several threads at once (the
 * player's UI thread and its pump thread); the engine serialises what it must.
 * The callback is invoked on the thread that made the engine call that caused
 * the event (a load, a song change, the periodic call), never from the audio
 * device's thread. The program may call into the engine again from inside the
 * callback (it processes window messages there), on the same thread, and other
 * threads may call in meanwhile: the engine never holds a lock across a
 * callback that such a call would wait for.
 */
#ifndef ARCSND_H
#define ARCSND_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Events passed to the callback as `type`. */
enum {
    ARCSND_EVENT_LOAD_FAILED = 4,  /* a ROM image is missing or wrong; return -1 */
    ARCSND_EVENT_SONG_STARTED = 5, /* a song began to play */
    ARCSND_EVENT_WANT_PUMP = 6,    /* the loaded game wants periodic calls (command 6) */
    ARCSND_EVENT_GAME_READY = 7,   /* the load succeeded */
    ARCSND_EVENT_SONG_ENDED = 8,   /* the current song played its last note */
    ARCSND_EVENT_AUDIO = 9,        /* data: `count` frames of int16 left, int16 right */
    ARCSND_EVENT_FILE_WANTED = 10, /* data: char buffer of `count` bytes holding a file
                                      name; the program may overwrite it with a path
                                      (terminator included, at most `count` bytes) and
                                      returns 1 when found, 0 when not */
    ARCSND_EVENT_WAV_NAME = 11,    /* data: char buffer of `count` bytes that receives
                                      the zero-terminated WAV file name */
    ARCSND_EVENT_UNLOADED = 12     /* the engine unloaded the game on its own */
};

/* Commands of arcsnd_run. */
enum {
    ARCSND_CMD_START_SONG = 0, /* argument: song number */
    ARCSND_CMD_LOAD = 1,       /* argument: game index; returns when loaded or failed */
    ARCSND_CMD_HALT = 4,       /* halt output (pause and stop) */
    ARCSND_CMD_RESUME = 5,     /* resume output */
    ARCSND_CMD_PUMP = 6        /* periodic work, argument 0; pump thread only */
};

/* Options of arcsnd_setoption. */
enum {
    ARCSND_OPT_RESERVED0 = 0,
    ARCSND_OPT_START_SONG = 1,      /* song to start with at the next load */
    ARCSND_OPT_WAV_LOGGING = 2,     /* 1 on, 0 off */
    ARCSND_OPT_NORMALIZE = 3,       /* 1 on, 0 off */
    ARCSND_OPT_RESERVED4 = 4,
    ARCSND_OPT_RESERVED5 = 5,
    ARCSND_OPT_SAMPLE_RATE = 7,     /* Hz, before arcsnd_init only */
    ARCSND_OPT_KEEP_NORMALIZE = 8,  /* 0 resets the normaliser between songs, 1 keeps it */
    ARCSND_OPT_VOLUME = 9,          /* output volume in percent */
    ARCSND_OPT_FADE = 10,           /* fade level 0..100, 100 = no fade */
    ARCSND_OPT_STEREO_MIX = 11,     /* 0 full stereo .. 100 mono */
    ARCSND_OPT_MASTER_VOLUME = 12   /* level of what goes to the sound device, 0 (silent)
                                       .. 65535 (full, the default), linear in amplitude,
                                       applied last; values outside are clamped. WAV files
                                       and the audio event (levels) are not affected, as
                                       with a system mixer. Any time, also before init.
                                       The player uses it when there is no system mixer. */
};

/* Number queries of arcsnd_get_info_int. `j * 65536 + g` addresses ROM image j of game g. */
enum {
    ARCSND_INFO_HAS_PARENT = 0,    /* argument: game */
    ARCSND_INFO_GAME_COUNT = 1,    /* argument: 0 */
    ARCSND_INFO_LOADED_GAME = 4,   /* catalogue index of the loaded game, -1 none */
    ARCSND_INFO_HIGHEST_SONG = 6,  /* highest song of the loaded game */
    ARCSND_INFO_DEFAULT_SONG = 7,  /* argument: game */
    ARCSND_INFO_BOARD = 9,         /* argument: game */
    ARCSND_INFO_ROM_SIZE = 10,     /* argument: j * 65536 + g */
    ARCSND_INFO_ROM_CRC = 11,      /* argument: j * 65536 + g */
    ARCSND_INFO_ROM_COUNT = 12,    /* argument: game */
    ARCSND_INFO_NORMALIZE_GAIN = 18 /* current normalisation gain in percent, 0 while off */
};

/* Text queries of arcsnd_get_info_str. The text is owned by the engine and
 * stays valid until the next text query from the same thread. */
enum {
    ARCSND_TEXT_SET_NAME = 0,  /* argument: game */
    ARCSND_TEXT_TITLE = 1,     /* argument: game */
    ARCSND_TEXT_PARENT = 2,    /* argument: game */
    ARCSND_TEXT_VERSION = 3,   /* argument: 0 */
    ARCSND_TEXT_MAKER = 4,     /* argument: game */
    ARCSND_TEXT_SYSTEM = 5,    /* argument: board */
    ARCSND_TEXT_HARDWARE = 6,  /* argument: board */
    ARCSND_TEXT_ROM_NAME = 7,  /* argument: j * 65536 + g */
    ARCSND_TEXT_YEAR = 8       /* argument: game */
};

/* For events 10 and 11 `count` is the capacity of the name buffer in bytes
 * (terminator included); the program never writes more. */
typedef int32_t (*arcsnd_callback)(void *user, int32_t type, void *data, int32_t count);

/* Opens the sound device (SDL's dummy driver when there is none) and reads
 * ARCSND_DEMO_GAMES and the DATs in "dats" beside this library. Calling it
 * again before arcsnd_shutdown only replaces the callback. Returns 0. */
int32_t arcsnd_init(void *user, arcsnd_callback callback);
/* Returns 0 when done, -1 when the command cannot be carried out (engine not
 * started, no game loaded, a failed load, another load still running). */
int32_t arcsnd_run(int32_t command, int32_t argument);
void arcsnd_setoption(int32_t option, int32_t value);
int32_t arcsnd_get_info_int(int32_t query, int32_t argument);
/* Null for an argument outside the catalogue; the parent of a set without one
 * is the empty text. */
const char *arcsnd_get_info_str(int32_t query, int32_t argument);
/* Unloads the game (event 12 when one was loaded) and closes the device. */
void arcsnd_shutdown(void);

/* Optional entry points. A player looks each one up when it loads the library
 * and offers what it serves only when it is there; an engine without them
 * still plays through the six functions above, whose behaviour they never
 * change. */

/* Renders song `song` of the loaded game into `frames`: `frame_count` stereo
 * frames of int16 left, int16 right at the engine's sample rate, starting
 * `first_frame` frames after the song's start. The render runs on its own
 * copy of the game's sound, as fast as the machine allows, without the sound
 * device and without disturbing what plays. A call whose song and first_frame
 * continue the previous call's carries on from there; any other call starts
 * the song anew and skips to first_frame. The samples are those that playback
 * hands to the audio event (9) for the same song with the options now set
 * (normalisation, stereo mix, muted voices) except that no fade is applied
 * (fade level 100) and the volume and the master volume are not: the caller
 * fades as it wishes. Returns the number of frames written: fewer than asked,
 * and then 0, only where the song has a definite end; -1 when no game is
 * loaded, `song` is not a song of the loaded game, a load is running, or an
 * argument is out of range. One render at a time: calls from several threads
 * are serialised. A load that starts during a call leaves that call alone (it
 * finishes on the game it began with); the next call renders the new game. */
int32_t arcsnd_render(int32_t song, int32_t first_frame, int16_t *frames, int32_t frame_count);

/* Voices of the loaded game: its chips' channels, each named for a listener
 * ("FM 3", "Square 1", "PCM"). 0 when no game is loaded. */
int32_t arcsnd_voice_count(void);
/* The name of voice `voice` (0 .. count - 1), or null outside. The text is
 * owned by the engine and stays valid until the next call of this function
 * from the same thread. */
const char *arcsnd_voice_name(int32_t voice);
/* 1 mutes voice `voice`, 0 lets it sound again, at once. Mutes hold until
 * another game loads (a load starts with every voice sounding) and apply to
 * playback, WAV logging and arcsnd_render alike. A voice outside the range is
 * ignored. */
void arcsnd_mute_voice(int32_t voice, int32_t muted);

#ifdef __cplusplus
}
#endif

#endif /* ARCSND_H */
