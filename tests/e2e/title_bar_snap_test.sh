#!/usr/bin/env bash
# Drags the player window by its title bar under a real window manager (its
# own Xvfb with openbox, driven by xdotool), as most people move it: let go
# 5 px from the screen's left edge it ends at the edge, 10 px away it stays;
# the list window below it follows.
# Usage: title_bar_snap_test.sh WICKET_EXECUTABLE ENGINE_LIBRARY
# Exit status 77 (skipped) only when no X server can be started.
set -euo pipefail

fail() {
    echo "title_bar_snap: FAILED: $*" >&2
    [[ -s "${work:-}/wicket.log" ]] && tail -n 20 "$work/wicket.log" >&2
    exit 1
}
for tool in Xvfb openbox xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/packages.txt lists its package)"
done
[[ -x "${1:-}" && -f "${2:-}" ]] || fail "usage: $0 WICKET_EXECUTABLE ENGINE_LIBRARY"

work=$(mktemp -d /tmp/wicket-title-snap.XXXXXX)
xvfb_pid="" wm_pid="" wicket_pid=""
end_process() { # pid
    local pid=$1 i
    [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}
cleanup() {
    end_process "$wicket_pid"
    end_process "$wm_pid"
    end_process "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# An X server on a display nobody uses; it writes the number it took.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
    [[ -s "$work/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
    echo "title_bar_snap: SKIPPED: no X server could be started:" >&2
    cat "$work/xvfb.log" >&2
    exit 77
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

# openbox without an edge resistance of its own, so that only the program snaps.
sed -e 's|<strength>[0-9]*</strength>|<strength>0</strength>|' \
    -e 's|<screen_edge_strength>[0-9]*</screen_edge_strength>|<screen_edge_strength>0</screen_edge_strength>|' \
    /etc/xdg/openbox/rc.xml >"$work/rc.xml"
openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
wm_pid=$!
for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

mkdir -p "$work/app" && chmod 700 "$work" && mkdir -m 700 "$work/runtime"
cp "$1" "$work/app/wicket"
cp "$2" "$work/app/libarcsnd.so"
touch "$work/app/portable"
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
(cd "$work/app" && exec ./wicket) >"$work/wicket.log" 2>&1 &
wicket_pid=$!

wait_window() { # title pattern: prints the visible window's id
    local i id
    for ((i = 0; i < 100; i++)); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && echo "$id" && return 0
        kill -0 "$wicket_pid" 2>/dev/null || fail "the program ended while waiting for \"$1\""
        sleep 0.2
    done
    fail "no window \"$1\" within 20 s"
}

frame_rect() { # id: prints "left top width height title_bar_height" of the framed window
    local x y w h l r t b
    read -r x y w h < <(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}')
    IFS=, read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0})) ${t:-0}"
}

# Presses on the title bar, moves the pointer in steps so that the frame's
# left edge comes to `target_left`, lets go and waits for the windows to settle.
drag_title_bar_to() { # id target_left
    local x y w h title step grab_x grab_y shift
    read -r x y w h title < <(frame_rect "$1")
    ((title > 0)) || fail "the window has no title bar (frame extents missing)"
    grab_x=$((x + w / 2))
    grab_y=$((y + title / 2))
    shift=$(($2 - x))
    xdotool mousemove "$grab_x" "$grab_y"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove "$((grab_x + shift * step / 8))" "$grab_y"
        sleep 0.05
    done
    sleep 0.3
    xdotool mouseup 1
    sleep 1.5
}

left_of() { # id
    local x y w h title
    read -r x y w h title < <(frame_rect "$1")
    echo "$x"
}

player=$(wait_window '^Wicket v0\.5\.6$')
list=$(wait_window '^Track List$')
sleep 1.5  # the windows settle where the program puts them

for case in "5 0" "10 10" "40 40" "4 0"; do
    read -r let_go expected <<<"$case"
    drag_title_bar_to "$player" "$let_go"
    at=$(left_of "$player")
    [[ "$at" == "$expected" ]] || fail "let go ${let_go} px from the edge, the player's frame is at ${at}, not ${expected}"
    list_at=$(left_of "$list")
    [[ "$list_at" == "$at" ]] || fail "the list window below is at ${list_at}, not with the player at ${at}"
    echo "let go at ${let_go}: the player ends at ${at}, the list with it"
done
echo "title_bar_snap: passed"
