// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What a key pressed in the track list window does.
enum class ListKeyAction {
    None,            // not ours, or ignored: the list may still use it (arrows, pages)
    Load,            // Ctrl+O, keypad 0: the player's Load
    CloseMain,       // Ctrl+Q: close the player window and end the program
    ToggleAutoMove,  // keypad *
    ToggleListMode,  // keypad /
    FocusMain,       // Backspace: the player window takes the keyboard focus
    PlayChosenRow,   // Enter with a list loaded
    Play,
    Pause,
    Next,
    Previous,
    Stop,
};

// A key as the window sees it: a Qt::Key value, whether Ctrl is the only
// modifier held, and whether the key is on the numeric keypad.
struct ListKey {
    int key = 0;
    bool ctrl_only = false;
    bool keypad = false;
};

// The moment of the key and the state it is judged by. `last_key_tick` is the
// tick shared with the player window's keys.
struct ListKeyContext {
    bool play_enabled = false;  // the player's Play button is enabled: a game is ready
    bool list_loaded = false;
    uint32_t now_tick = 0;
    uint32_t* last_key_tick = nullptr;
};

// Decides the action of `key`. Transport keys other than Stop are taken only
// when more than 130 ms have passed since *last_key_tick, and then move it to
// now; a key that comes too early gives None and leaves the tick alone.
ListKeyAction DecideListKey(const ListKey& key, const ListKeyContext& context);

// The shared debounce of the transport keys: true (and `last_key_tick` set to now)
// when more than 130 ms (unsigned 32-bit tick difference) have passed.
bool TakeDebouncedKey(uint32_t& last_key_tick, uint32_t now_tick);
