// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/transport_decisions.h"

#include <gtest/gtest.h>

namespace {

const TrackList kList = {
    {-1, "", "header", 0}, {1, "1", "One", 0}, {-1, "", "side B", 0},
    {5, "5", "Five", 0},   {-1, "", "end", 0},
};

std::string Show(const std::optional<SongCursor>& cursor) {
    return cursor ? std::to_string(cursor->song) + "@" + std::to_string(cursor->list_position)
                  : "none";
}

TEST(TransportDecisions, NextAndPreviousSongs) {
    struct Case {
        const char* name;
        TransportPosition position;
        const char* next;
        const char* previous;
    };
    // {current_song, highest_song, list_position, list_mode, list_loaded}
    const Case cases[] = {
        {"list mode steps over comment lines", {1, 9, 1, true, true}, "5@3", "none"},
        {"list mode from the last song entry", {5, 9, 3, true, true}, "none", "1@1"},
        {"list mode without a position starts at the top", {7, 9, -1, true, true}, "1@1", "none"},
        {"list mode past a shortened list", {5, 9, 12, true, true}, "none", "5@3"},
        {"plain mode finds the entry", {4, 9, -1, false, true}, "5@3", "3@-1"},
        {"plain mode keeps the position without a list", {4, 9, 0, false, false}, "5@0", "3@0"},
        {"plain mode at the highest song", {9, 9, 0, false, false}, "none", "8@0"},
        {"plain mode at song 0", {0, 9, 0, false, false}, "1@0", "none"},
        {"plain mode with no song yet", {-1, 9, 0, false, false}, "0@0", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.next, Show(NextSongCursor(c.position, kList)));
        EXPECT_EQ(c.previous, Show(PreviousSongCursor(c.position, kList)));
    }
}

TEST(TransportDecisions, KeyGuardTakesOnlyKeysMoreThan130MsApart) {
    struct Case {
        uint32_t last;
        uint32_t now;
        bool accepted;
    };
    const Case cases[] = {
        {1000, 1130, false},      {1000, 1131, true},
        {1000, 1000, false},      {0xFFFFFFF0u, 100, false},  // 116 ms across the wrap
        {0xFFFFFFF0u, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.last << " -> " << c.now);
        uint32_t last = c.last;
        EXPECT_EQ(c.accepted, AcceptTransportKey(c.now, last));
        EXPECT_EQ(c.accepted ? c.now : c.last, last);
    }
}

TEST(TransportDecisions, KeysMapToTheirActions) {
    using K = PlayerKey;
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto pad = Qt::KeypadModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        PlayerKey expected;
    };
    const Case cases[] = {
        {Qt::Key_O, ctrl, K::Load},
        {Qt::Key_Q, ctrl, K::Close},
        {Qt::Key_O, ctrl | Qt::ShiftModifier, K::None},  // exactly Ctrl
        {Qt::Key_O, none, K::None},
        {Qt::Key_X, ctrl, K::Play},  // other keys ignore the modifiers
        {Qt::Key_0, pad, K::Load},
        {Qt::Key_0, none, K::None},
        {Qt::Key_Asterisk, pad, K::ToggleAutoMove},
        {Qt::Key_Asterisk, none, K::None},
        {Qt::Key_Slash, pad, K::ToggleListMode},
        {Qt::Key_Backspace, Qt::AltModifier, K::FocusTrackList},
        {Qt::Key_Up, none, K::VolumeUp},
        {Qt::Key_Down, Qt::ShiftModifier, K::VolumeDown},
        {Qt::Key_Return, none, K::Enter},
        {Qt::Key_Enter, pad, K::Enter},
        {Qt::Key_X, none, K::Play},
        {Qt::Key_5, pad, K::Play},
        {Qt::Key_5, none, K::None},
        {Qt::Key_Space, none, K::Pause},
        {Qt::Key_C, none, K::Pause},
        {Qt::Key_B, none, K::Next},
        {Qt::Key_6, pad, K::Next},
        {Qt::Key_Plus, pad, K::Next},
        {Qt::Key_Plus, none, K::None},
        {Qt::Key_Z, none, K::Previous},
        {Qt::Key_4, pad, K::Previous},
        {Qt::Key_Minus, pad, K::Previous},
        {Qt::Key_V, none, K::Stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " modifiers " << c.modifiers);
        EXPECT_EQ(c.expected, PlayerKeyFor(c.key, c.modifiers));
    }
}

TEST(TransportDecisions, GainLabel) {
    EXPECT_EQ(QString("Normaliation Gain: 140 %"), NormalizeLabelText(true, 140, 50));
    EXPECT_EQ(QString("Normaliation Gain: --- %"), NormalizeLabelText(true, 0, 50));
    EXPECT_EQ(QString("Fixed Volume: 50 %"), NormalizeLabelText(false, 140, 50));
    EXPECT_EQ(QString("Fixed Volume: --- %"), NormalizeLabelText(false, 140, -1));
}

}  // namespace
