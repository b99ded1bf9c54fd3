// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/track_list_keys.h"

#include <QtCore/qnamespace.h>

#include "platform/ticks.h"

namespace {

constexpr uint32_t kKeyRepeatGuardMs = 130;

// The transport keys, shared with the player window.
ListKeyAction TransportAction(const ListKey& key, bool list_loaded) {
    switch (key.key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return list_loaded ? ListKeyAction::PlayChosenRow : ListKeyAction::Play;
        case Qt::Key_X:
            return ListKeyAction::Play;
        case Qt::Key_Space:
        case Qt::Key_C:
            return ListKeyAction::Pause;
        case Qt::Key_B:
            return ListKeyAction::Next;
        case Qt::Key_Z:
            return ListKeyAction::Previous;
        case Qt::Key_V:
            return ListKeyAction::Stop;
        default:
            break;
    }
    if (!key.keypad) return ListKeyAction::None;
    switch (key.key) {
        case Qt::Key_5:
            return ListKeyAction::Play;
        case Qt::Key_6:
        case Qt::Key_Plus:
            return ListKeyAction::Next;
        case Qt::Key_4:
        case Qt::Key_Minus:
            return ListKeyAction::Previous;
        default:
            return ListKeyAction::None;
    }
}

}  // namespace

bool TakeDebouncedKey(uint32_t& last_key_tick, uint32_t now_tick) {
    if (Ticks::Since(last_key_tick, now_tick) <= kKeyRepeatGuardMs) return false;
    last_key_tick = now_tick;
    return true;
}

ListKeyAction DecideListKey(const ListKey& key, const ListKeyContext& context) {
    if (key.ctrl_only && key.key == Qt::Key_O) return ListKeyAction::Load;
    if (key.ctrl_only && key.key == Qt::Key_Q) return ListKeyAction::CloseMain;
    if (key.key == Qt::Key_Backspace) return ListKeyAction::FocusMain;
    if (key.keypad) {
        switch (key.key) {
            case Qt::Key_0:
                return ListKeyAction::Load;
            case Qt::Key_Asterisk:
                return ListKeyAction::ToggleAutoMove;
            case Qt::Key_Slash:
                return ListKeyAction::ToggleListMode;
            default:
                break;
        }
    }
    if (!context.play_enabled) return ListKeyAction::None;
    const ListKeyAction action = TransportAction(key, context.list_loaded);
    if (action == ListKeyAction::None || action == ListKeyAction::Stop) return action;
    if (context.last_key_tick == nullptr) return action;
    return TakeDebouncedKey(*context.last_key_tick, context.now_tick) ? action
                                                                      : ListKeyAction::None;
}
