// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/track_list_keys.h"

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

namespace {

using Action = ListKeyAction;

ListKey Plain(int key) { return {key, false, false}; }
ListKey Keypad(int key) { return {key, false, true}; }
ListKey Ctrl(int key) { return {key, true, false}; }

// Keys pressed long after the last one, with a game ready.
TEST(TrackListKeys, EachKeyItsAction) {
    struct Case {
        const char* name;
        ListKey key;
        bool list_loaded;
        Action expected;
    };
    const Case cases[] = {
        {"Ctrl+O loads", Ctrl(Qt::Key_O), true, Action::Load},
        {"Ctrl+Q closes the player", Ctrl(Qt::Key_Q), true, Action::CloseMain},
        {"Ctrl+Shift+O is not Ctrl+O", {Qt::Key_O, false, false}, true, Action::None},
        {"keypad 0 loads", Keypad(Qt::Key_0), true, Action::Load},
        {"the 0 above the letters does not", Plain(Qt::Key_0), true, Action::None},
        {"keypad * toggles auto-advance", Keypad(Qt::Key_Asterisk), true, Action::ToggleAutoMove},
        {"keypad / toggles list mode", Keypad(Qt::Key_Slash), true, Action::ToggleListMode},
        {"Backspace gives the player the focus", Plain(Qt::Key_Backspace), true, Action::FocusMain},
        {"Enter with a list plays the chosen row", Plain(Qt::Key_Return), true,
         Action::PlayChosenRow},
        {"keypad Enter too", Keypad(Qt::Key_Enter), true, Action::PlayChosenRow},
        {"Enter without a list is Play", Plain(Qt::Key_Return), false, Action::Play},
        {"X plays", Plain(Qt::Key_X), true, Action::Play},
        {"keypad 5 plays", Keypad(Qt::Key_5), true, Action::Play},
        {"the 5 above the letters does not", Plain(Qt::Key_5), true, Action::None},
        {"Space pauses", Plain(Qt::Key_Space), true, Action::Pause},
        {"C pauses", Plain(Qt::Key_C), true, Action::Pause},
        {"B is next", Plain(Qt::Key_B), true, Action::Next},
        {"keypad 6 is next", Keypad(Qt::Key_6), true, Action::Next},
        {"keypad + is next", Keypad(Qt::Key_Plus), true, Action::Next},
        {"Z is previous", Plain(Qt::Key_Z), true, Action::Previous},
        {"keypad 4 is previous", Keypad(Qt::Key_4), true, Action::Previous},
        {"keypad - is previous", Keypad(Qt::Key_Minus), true, Action::Previous},
        {"the - beside 0 is not", Plain(Qt::Key_Minus), true, Action::None},
        {"V stops", Plain(Qt::Key_V), true, Action::Stop},
        {"Ctrl+X is still X", Ctrl(Qt::Key_X), true, Action::Play},
        {"arrows are the list's", Plain(Qt::Key_Down), true, Action::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t last_key_tick = 0;
        const ListKeyContext context{true, c.list_loaded, 10'000, &last_key_tick};
        EXPECT_EQ(c.expected, DecideListKey(c.key, context));
    }
}

TEST(TrackListKeys, WithoutAGameOnlyLoadAndTheSwitchesAct) {
    struct Case {
        ListKey key;
        Action expected;
    };
    const Case cases[] = {
        {Ctrl(Qt::Key_O), Action::Load},
        {Ctrl(Qt::Key_Q), Action::CloseMain},
        {Keypad(Qt::Key_0), Action::Load},
        {Keypad(Qt::Key_Asterisk), Action::ToggleAutoMove},
        {Keypad(Qt::Key_Slash), Action::ToggleListMode},
        {Plain(Qt::Key_Backspace), Action::FocusMain},
        {Plain(Qt::Key_Return), Action::None},
        {Plain(Qt::Key_X), Action::None},
        {Plain(Qt::Key_V), Action::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.key);
        uint32_t last_key_tick = 0;
        const ListKeyContext context{false, true, 10'000, &last_key_tick};
        EXPECT_EQ(c.expected, DecideListKey(c.key, context));
        EXPECT_EQ(0u, last_key_tick);
    }
}

TEST(TrackListKeys, TransportKeysWaitMoreThan130MsAfterTheLastTakenKey) {
    struct Case {
        const char* name;
        ListKey key;
        uint32_t last_key_tick;
        uint32_t now;
        Action expected;
        uint32_t expected_last_key_tick;
    };
    const Case cases[] = {
        {"130 ms later is too early", Plain(Qt::Key_X), 1000, 1130, Action::None, 1000},
        {"131 ms later is taken", Plain(Qt::Key_X), 1000, 1131, Action::Play, 1131},
        {"Enter is debounced too", Plain(Qt::Key_Return), 1000, 1050, Action::None, 1000},
        {"across the tick counter's wrap", Plain(Qt::Key_B), 0xFFFFFFF0u, 200, Action::Next, 200},
        {"early across the wrap", Plain(Qt::Key_B), 0xFFFFFFF0u, 100, Action::None, 0xFFFFFFF0u},
        {"V acts at once and leaves the tick", Plain(Qt::Key_V), 1000, 1001, Action::Stop, 1000},
        {"load is not debounced", Keypad(Qt::Key_0), 1000, 1001, Action::Load, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t last_key_tick = c.last_key_tick;
        const ListKeyContext context{true, true, c.now, &last_key_tick};
        EXPECT_EQ(c.expected, DecideListKey(c.key, context));
        EXPECT_EQ(c.expected_last_key_tick, last_key_tick);
    }
}

}  // namespace
